/*
 * Runs a small HTTP server on the loopback interface and builds the answers it gives. The
 * constructor binds a port and starts one thread, which accepts a connection for each prepared
 * answer and hands it to serve, where the manner decides how the exchange goes. Complete requests
 * are stored under mutex_, because the test reads them from its own thread. The answer builders
 * nest: soapReturn goes into envelope, that into httpAnswer, and withContentLength or inChunks
 * then rewrites the finished header.
 */
#include "agent/TestServer.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

constexpr std::size_t kNone = std::string::npos;

/// False at the end of the stream.
bool receiveMore(int connection, std::string& bytes) {
  std::array<char, 1 << 16> block;
  const ssize_t count = recv(connection, block.data(), block.size(), 0);
  if (count > 0) bytes.append(block.data(), count);
  // An error, for which recv gives -1, counts as the end as well.
  return count > 0;
}

/// False when the client has gone.
bool sendAll(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and end the test
    // program. A send may take just part of the bytes, hence the loop.
    const ssize_t count = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count <= 0) return false;
    bytes.remove_prefix(count);
  }
  return true;
}

/// 0 while the empty line has not arrived.
std::size_t headerLength(const std::string& bytes) {
  // Takes the empty line as LF or CR LF; min works because a failed find gives the largest value.
  // In "A: b", CR LF, CR LF the mark starts at 5, the next LF is at 7, and the length is 8.
  const std::size_t at = std::min(bytes.find("\n\n"), bytes.find("\n\r\n"));
  return at == kNone ? 0 : bytes.find('\n', at + 1) + 1;
}

std::string after(const std::string& text, const std::string& mark) {
  const std::size_t at = text.find(mark);
  return at == kNone ? "" : text.substr(at + mark.size());
}

std::string escaped(std::string_view text) {
  std::string xml;
  for (const char c : text) {
    // The position in this list picks the entity, so both lists must keep the same order.
    const std::size_t k = std::string_view("<>&\"'").find(c);
    xml +=
        k == kNone ? std::string(1, c) : std::array{"&lt;", "&gt;", "&amp;", "&quot;", "&#39;"}[k];
  }
  return xml;
}

// The answer must hold an empty line made of CR LF CR LF.
std::size_t bodyStart(const std::string& answer) { return answer.find("\r\n\r\n") + 4; }

}  // namespace

std::string Request::operation() const {
  const std::string action = after(header, "SOAPAction: \"QVSolverService#");
  const std::string name = action.substr(0, action.find('"'));
  // Exactly one element of that name must stand in the Body; none or two give "(none)".
  return XmlDocument(body).texts("/Envelope/Body/" + name).size() == 1 ? name : "(none)";
}

std::string Request::input(const std::string& name) const {
  return XmlDocument(body).text("/Envelope/Body/*/" + name);
}

TestServer::TestServer(std::vector<std::string> answers, Manner manner, Family family)
    : family_(family),
      listener_(
          socket(family == Family::ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_storage address{};
  auto& ipv4 = reinterpret_cast<sockaddr_in&>(address);
  auto& ipv6 = reinterpret_cast<sockaddr_in6&>(address);
  socklen_t size = sizeof ipv4;
  if (family == Family::ipv6) {
    ipv6.sin6_family = AF_INET6;
    ipv6.sin6_addr = in6addr_loopback;
    size = sizeof ipv6;
  } else {
    ipv4.sin_family = AF_INET;
    ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  }
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  // The port was left 0, so the system picks a free one and getsockname reads it back. Without
  // answers the socket is bound but does not listen, so the port is reserved and connections to it
  // are refused.
  if (bind(listener_, generic, size) != 0 || getsockname(listener_, generic, &size) != 0 ||
      (!answers.empty() && listen(listener_, 1) != 0)) {
    throw std::runtime_error("cannot listen on the loopback interface");
  }
  port_ = ntohs(family == Family::ipv6 ? ipv6.sin6_port : ipv4.sin_port);

  thread_ = std::thread([this, manner, answers = std::move(answers)] {
    for (const std::string& answer : answers) {
      const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) return;
      // Compares addresses, since equal texts may occur twice in the list. The listener is shut
      // before the last connection is served, so that a further attempt is refused even meanwhile.
      if (&answer == &answers.back()) shutdown(listener_, SHUT_RDWR);
      serve(connection, answer, manner);
      close(connection);
    }
  });
}

TestServer::~TestServer() {
  shutdown(listener_, SHUT_RDWR);  // Ends a waiting accept.
  // The thread uses listener_, so it must end before the descriptor is closed. A connection still
  // being served holds this up until serve returns.
  thread_.join();
  close(listener_);
}

void TestServer::serve(int connection, const std::string& answer, Manner manner) {
  std::string bytes;
  while (headerLength(bytes) == 0) {
    if (!receiveMore(connection, bytes)) return;
  }
  // As strict servers read HTTP, every line of the header ends in CR LF.
  const std::string header = bytes.substr(0, headerLength(bytes));
  for (std::size_t at = header.find('\n'); at != kNone; at = header.find('\n', at + 1)) {
    EXPECT_TRUE(at > 0 && header[at - 1] == '\r') << header;
  }
  if (manner == Manner::hangsUp) return;
  if (manner == Manner::answersEarly || manner == Manner::answersEarlyAndLingers) {
    sendAll(connection, answer);
    if (manner == Manner::answersEarlyAndLingers) {
      // Ending just the sending side lets the client see the end of the answer. Closing with
      // unread bytes could reset the connection and cost the client that answer.
      shutdown(connection, SHUT_WR);
      while (receiveMore(connection, bytes)) bytes.clear();
    }
    return;
  }

  constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  if (manner == Manner::continuesForever) {
    while (sendAll(connection, kContinue)) continue;
    return;
  }
  if (manner == Manner::continuesFirst) sendAll(connection, kContinue);
  Request request{header, bytes.substr(header.size())};
  // A request that gets this far must carry a Content-Length: stoul throws on the empty text that
  // after gives without one.
  const std::size_t length = std::stoul(after(request.header, "Content-Length: "));
  while (request.body.size() < length) {
    if (!receiveMore(connection, request.body)) return;
  }
  // Whatever the test, every SOAP request must be a document that any XML parser reads.
  if (request.header.find("Content-Type: text/xml") != kNone) {
    EXPECT_TRUE(XmlDocument(request.body).wellFormed()) << request.body.substr(0, 2000);
  }
  {
    const std::lock_guard lock(mutex_);
    // Stored before the answer is sent, so a client that has its answer finds its request in
    // requests().
    requests_.push_back(std::move(request));
  }
  if (manner != Manner::neverAnswers) sendAll(connection, answer);
  if (manner == Manner::neverEnds) {
    // The body must not be empty: sending nothing succeeds even when the client has gone, and the
    // loop would not end.
    const std::string body = answer.substr(bodyStart(answer));
    while (sendAll(connection, body)) continue;
  }
  if (manner != Manner::normal && manner != Manner::continuesFirst) receiveMore(connection, bytes);
}

std::string TestServer::location() const {
  const std::string host = family_ == Family::ipv6 ? "[::1]" : "127.0.0.1";
  return "http://" + host + ":" + std::to_string(port_) + "/service";
}

std::vector<Request> TestServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::string httpAnswer(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: text/xml\r\n\r\n" + body;
}

std::string envelope(const std::string& content) {
  return "<s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/envelope/'><s:Body>" + content +
         "</s:Body></s:Envelope>";
}

std::string soapReturn(const std::string& operation, std::string_view text) {
  return "<" + operation + "Response><" + operation + "Return type='string'>" + escaped(text) +
         "</" + operation + "Return></" + operation + "Response>";
}

std::string soapAnswer(const std::string& operation, std::string_view text) {
  return httpAnswer("200 OK", envelope(soapReturn(operation, text)));
}

std::string soapFault(std::string_view text) {
  return httpAnswer("500 Internal Server Error", envelope("<s:Fault><faultstring>" + escaped(text) +
                                                          "</faultstring></s:Fault>"));
}

std::string withContentLength(const std::string& answer) {
  const std::size_t body = bodyStart(answer);
  // Cutting at body - 2 keeps the CR LF of the last header line and drops the empty line, which is
  // written again after the new field.
  return answer.substr(0, body - 2) + "Content-Length: " + std::to_string(answer.size() - body) +
         "\r\n\r\n" + answer.substr(body);
}

std::string inChunks(const std::string& answer, std::size_t chunkSize) {
  const std::size_t body = bodyStart(answer);
  std::string chunked = answer.substr(0, body - 2) + "Transfer-Encoding: chunked\r\n\r\n";
  // Eleven bytes in chunks of 7 go out as sizes 7 and 4, then the closing 0. The chunk extension
  // and the trailer make the client cope with these optional parts. A chunkSize of 0 would not
  // advance.
  for (std::size_t at = body; at < answer.size(); at += chunkSize) {
    const std::string piece = answer.substr(at, chunkSize);
    std::array<char, 8> size{};
    std::snprintf(size.data(), size.size(), "%zx", piece.size());
    chunked += std::string(size.data()) + ";x=y\r\n" + piece + "\r\n";
  }
  return chunked + "0\r\nTrailer: t\r\n\r\n";
}

std::string twentyMegabytes() {
  std::string text = "<qvrl>\n";
  for (int k = 0; text.size() < 20'000'000; ++k) text += "<el>" + std::to_string(k) + "</el>\n";
  return text + "</qvrl>\n";
}

std::string errorMessageOf(std::string_view document) {
  const XmlDocument xml(document);
  const bool isError = xml.text("/qvrl/general/generalStatus/@type") == "error";
  return isError ? xml.text("/qvrl/general/message") : "(no error result)";
}

}  // namespace qv::test
