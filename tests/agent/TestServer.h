#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qv::test {

/// An HTTP request as it arrived.
struct Request {
  /// Up to and including the empty line.
  std::string header;
  std::string body;

  /// The name of the SOAP operation, if the header and the envelope agree on it.
  std::string operation() const;

  /// The text of an input of the operation, such as "qvil", as a real XML parser reads it.
  std::string input(const std::string& name) const;
};

/// A server on an unused loopback port that gives one prepared answer to each connection. It
/// refuses connections once the answers are used up, and stops with the object. A SOAP request
/// that an XML parser refuses fails the test.
class TestServer {
 public:
  enum class Manner {
    /// Reads the request, answers and closes.
    normal,
    /// Closes as soon as the header has arrived.
    hangsUp,
    /// Answers, and closes only after the client has.
    keepsAlive,
    /// Reads the request and closes only after the client has, without answering.
    neverAnswers,
    /// Answers as soon as the header has arrived, and closes without reading the body.
    answersEarly,
    /// Answers as soon as the header has arrived, then ends its side and reads what comes until
    /// the client closes, as servers do that close with care.
    answersEarlyAndLingers,
    /// Answers, then sends the answer's body, all that follows its first empty line, over and
    /// over until the client closes.
    neverEnds,
    /// Sends "100 Continue" unasked as soon as the header has arrived, then reads the request and
    /// answers.
    continuesFirst,
    /// Sends "100 Continue" over and over as soon as the header has arrived, without reading,
    /// until the client closes.
    continuesForever,
  };
  enum class Family { ipv4, ipv6 };

  explicit TestServer(std::vector<std::string> answers, Manner manner = Manner::normal,
                      Family family = Family::ipv4);
  ~TestServer();

  /// http://127.0.0.1:port/service, or http://[::1]:port/service
  std::string location() const;
  int port() const { return port_; }

  std::vector<Request> requests() const;

 private:
  void serve(int connection, const std::string& answer, Manner manner);

  Family family_;
  int listener_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

/// An HTTP answer with the status, such as "200 OK", and the body.
std::string httpAnswer(const std::string& status, const std::string& body);

/// The SOAP envelope whose Body holds the content.
std::string envelope(const std::string& content);

/// The content of a SOAP Body whose operation returns the text.
std::string soapReturn(const std::string& operation, std::string_view text);

/// The HTTP answer of a service whose operation returns the text.
std::string soapAnswer(const std::string& operation, std::string_view text);

/// The HTTP answer with a Content-Length in its header.
std::string withContentLength(const std::string& answer);

/// The HTTP answer with its body sent in chunks of the size.
std::string inChunks(const std::string& answer, std::size_t chunkSize = 7);

/// The HTTP answer of a service that fails with the text.
std::string soapFault(std::string_view text);

/// A document of 20 MB, as large as instances come.
std::string twentyMegabytes();

/// The general message of a QVrL error document, or "(no error result)".
std::string errorMessageOf(std::string_view document);

}  // namespace qv::test
