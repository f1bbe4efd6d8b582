#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "agent/QVhL.h"
#include "agent/WSUtil.h"

namespace qv {

/// The client of a remote solver service: SOAP 1.1 over HTTP, one connection for each call.
class QVSolverAgent : public QVhL {
 public:
  /// How long the exchange of a call may pause, sending or receiving, before it is given up: a
  /// service solves before it answers.
  static constexpr std::chrono::milliseconds kSolvePatience = std::chrono::hours(24);
  static constexpr std::chrono::milliseconds kPatience = std::chrono::minutes(5);

  /// The location is [http://]host[:port][/path][?query][#fragment], read as RFC 3986 reads it: an
  /// empty path is "/", the query goes with the path, the fragment is not sent, and the host may be
  /// a bracketed IPv6 address. One that cannot be used (a user part, a port that is no number from
  /// 1 to 65535) makes every call throw an ErrorClass that says why. A `patience` replaces both of
  /// the above.
  explicit QVSolverAgent(std::string_view serviceLocation,
                         std::optional<std::chrono::milliseconds> patience = std::nullopt);

  std::string solve(std::string_view instanceText, std::string_view optionText) override;
  std::string getJobID(std::string_view optionText) override;
  bool send(std::string_view instanceText, std::string_view optionText) override;
  std::string kill(std::string_view optionText) override;
  std::string retrieve(std::string_view optionText) override;
  std::string knock(std::string_view processText, std::string_view optionText) override;

  /// Posts a file as an HTML form would and returns the whole HTTP answer.
  std::string fileUpload(std::string_view fileName, std::string_view fileText);

  const std::string& solverAddress() const { return solverAddress_; }
  std::uint16_t solverPort() const { return solverPort_; }
  const std::string& postURI() const { return postURI_; }

 private:
  struct Input {
    std::string_view element;
    std::string_view text;
  };

  void checkLocation() const;
  std::string request(const std::string& operation, std::initializer_list<Input> inputs) const;
  WSUtil::Answer call(const std::string& operation, std::initializer_list<Input> inputs) const;
  /// The answer of an operation that returns a document, without white space before it, or an error
  /// result when the service gave no answer, an empty one or one that an XML parser does not read.
  std::string document(const std::string& operation, std::initializer_list<Input> inputs) const;
  /// The text that the service sent for a document, as the client writes it (see
  /// WSUtil::takeDocument), or an error result that quotes it when it is empty or no document.
  static std::string asDocument(std::string_view operation, std::string text);

  std::string solverAddress_;
  std::uint16_t solverPort_ = 80;
  std::string postURI_ = "/";
  /// Why the location cannot be used; empty when it can.
  std::string locationError_;
  std::optional<std::chrono::milliseconds> patience_;
};

}  // namespace qv
