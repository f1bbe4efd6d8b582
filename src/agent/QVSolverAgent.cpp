/*
 * Turns calls for a remote solver into SOAP requests over HTTP and their answers into result
 * documents, plain values or exceptions. The constructor splits the location into host, port and
 * path; it does not throw for a bad one but keeps the reason in locationError_, which
 * checkLocation throws before anything is sent. The SOAP operations go through call, which builds
 * the request, sends it and reads the answer. Most then pass through document, which returns a
 * reported failure as an error document, while exceptions of the exchange itself reach the caller.
 */
#include "agent/QVSolverAgent.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <vector>

#include "agent/WSUtil.h"
#include "common/ErrorClass.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "result/ErrorResult.h"

namespace qv {
namespace {

constexpr std::string_view kHttpScheme = "http://";
constexpr std::string_view kUploadBoundary = "AaB03x";

bool hasScheme(std::string_view location, std::string_view scheme) {
  return toLower(std::string(location.substr(0, scheme.size()))) == scheme;
}

// The parameter is unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
// count as control characters.
bool isBlankOrControl(unsigned char c) { return c <= ' ' || c == 0x7F; }

}  // namespace

QVSolverAgent::QVSolverAgent(std::string_view serviceLocation,
                             std::optional<std::chrono::milliseconds> patience)
    : patience_(patience) {
  // Host and path go into the header of the request as they stand.
  if (std::ranges::any_of(serviceLocation, isBlankOrControl)) {
    locationError_ = "the service location must not contain blanks or control characters";
    return;
  }
  if (hasScheme(serviceLocation, "https://")) {
    locationError_ = "https is not supported: the service location must be an http address";
    return;
  }
  if (hasScheme(serviceLocation, kHttpScheme)) serviceLocation.remove_prefix(kHttpScheme.size());

  // As RFC 3986 reads it: the authority ends at the path, the query or the fragment.
  const std::size_t authorityEnd = serviceLocation.find_first_of("/?#");
  const std::string_view authority = serviceLocation.substr(0, authorityEnd);
  // Without a path, query or fragment authorityEnd is npos, and substr throws for a position past
  // the end; the minimum makes the rest empty instead.
  std::string_view rest = serviceLocation.substr(std::min(authorityEnd, serviceLocation.size()));
  // The fragment is the client's own, never sent; an empty path is "/".
  rest = rest.substr(0, rest.find('#'));
  // For "host:8080/a?b#c" this is "/a?b"; for "host?x=1" it is "/?x=1".
  postURI_ = rest.starts_with('/') ? std::string(rest) : "/" + std::string(rest);

  // Comes before the split at the colon, since "name:word@host" would otherwise give "name" as the
  // host.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    // Not quoted: it may hold a password.
    locationError_ =
        "the service location must not have a user part (a name before \"@\"): this client sends "
        "no user name or password";
    return;
  }
  // A bracketed IPv6 literal holds colons of its own; it stays bracketed, as the Host line wants
  // it.
  std::size_t hostEnd = authority.find(':');
  if (authority.starts_with('[')) {
    hostEnd = authority.find(']');
    if (hostEnd == std::string_view::npos) {
      locationError_ = "the IPv6 address of the service location must be closed by \"]\"";
      return;
    }
    // Steps past the bracket: in "[::1]:8080" it moves from 4 to 5, the host is "[::1]" and the
    // port starts at 6. sendSOAPMessage knows an IPv6 address by these brackets.
    ++hostEnd;
    if (hostEnd < authority.size() && authority[hostEnd] != ':') {
      locationError_ = "the port of the service location must follow its host after a \":\"";
      return;
    }
  }
  solverAddress_ = authority.substr(0, hostEnd);
  if (solverAddress_.empty()) {
    locationError_ = "the service location names no host";
    return;
  }
  // Also true when no colon was found, as hostEnd is then npos; solverPort_ keeps its initial
  // value.
  if (hostEnd >= authority.size()) return;

  // What does not parse becomes 0, which the range check refuses along with real numbers out of
  // range.
  const int port = parseInt(authority.substr(hostEnd + 1)).value_or(0);
  if (port < 1 || port > std::numeric_limits<std::uint16_t>::max()) {
    locationError_ = "the port of the service location must be a number from 1 to 65535";
    return;
  }
  solverPort_ = port;
}

std::string QVSolverAgent::solve(std::string_view instanceText, std::string_view optionText) {
  return document("solve", {{"qvil", instanceText}, {"qvol", optionText}});
}

// A job ID is plain text and goes back as it came; only an answer that is a result document is
// treated as one.
std::string QVSolverAgent::getJobID(std::string_view optionText) {
  WSUtil::Answer answer = call("getJobID", {{"qvol", optionText}});
  if (!answer.failure.empty()) return errorResult(answer.failure);
  if (isResultDocument(answer.text)) return asDocument("getJobID", std::move(answer.text));
  return std::move(answer.text);
}

// A bool has no room for an error document, so a failure is thrown with that document as the
// message of the exception, where the other operations return it.
bool QVSolverAgent::send(std::string_view instanceText, std::string_view optionText) {
  const WSUtil::Answer answer = call("send", {{"qvil", instanceText}, {"qvol", optionText}});
  if (!answer.failure.empty()) throw ErrorClass(errorResult(answer.failure));
  // The values of xsd:boolean, whose white space does not count.
  const std::string_view value = trimmed(answer.text);
  if (isResultDocument(value)) throw ErrorClass(asDocument("send", std::string(value)));
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  throw ErrorClass("the service answered send with \"" + answer.text +
                   "\", which is none of true, false, 1 and 0");
}

std::string QVSolverAgent::kill(std::string_view optionText) {
  return document("kill", {{"qvol", optionText}});
}

std::string QVSolverAgent::retrieve(std::string_view optionText) {
  return document("retrieve", {{"qvol", optionText}});
}

std::string QVSolverAgent::knock(std::string_view processText, std::string_view optionText) {
  return document("knock", {{"qvpl", processText}, {"qvol", optionText}});
}

std::string QVSolverAgent::fileUpload(std::string_view fileName, std::string_view fileText) {
  checkLocation();
  const std::string upload =
      WSUtil::createFormDataUpload(solverAddress_, postURI_, fileName, fileText, kUploadBoundary);
  std::cout << "SEND THE FILE " << std::endl;
  // The upload bypasses call, hence its own checkLocation. The answer is returned as received,
  // HTTP header included, and the sending side is shut down once the whole request is out.
  return WSUtil::sendSOAPMessage(upload, solverAddress_, solverPort_, patience_.value_or(kPatience),
                                 AfterRequest::stopSending);
}

void QVSolverAgent::checkLocation() const {
  if (!locationError_.empty()) throw ErrorClass(locationError_);
}

std::string QVSolverAgent::request(const std::string& operation,
                                   std::initializer_list<Input> inputs) const {
  std::vector<std::string> texts;
  std::vector<std::string> elements;
  for (const Input& input : inputs) {
    // The two vectors run in parallel: the text at an index belongs to the element name at the
    // same index.
    texts.push_back(WSUtil::SOAPify(input.text, true));
    elements.emplace_back(input.element);
  }
  return WSUtil::createSOAPMessage(solverAddress_, postURI_, operation, texts, elements,
                                   "QVSolverService#" + operation);
}

WSUtil::Answer QVSolverAgent::call(const std::string& operation,
                                   std::initializer_list<Input> inputs) const {
  checkLocation();
  // A patience given to the constructor replaces both defaults. It bounds each wait on the socket,
  // not the whole exchange, so an answer that keeps arriving in pieces may take longer in total.
  const auto patience = patience_.value_or(operation == "solve" ? kSolvePatience : kPatience);
  return WSUtil::readAnswer(
      WSUtil::sendSOAPMessage(request(operation, inputs), solverAddress_, solverPort_, patience),
      operation);
}

std::string QVSolverAgent::document(const std::string& operation,
                                    std::initializer_list<Input> inputs) const {
  WSUtil::Answer answer = call(operation, inputs);
  if (!answer.failure.empty()) return errorResult(answer.failure);
  return asDocument(operation, std::move(answer.text));
}

std::string QVSolverAgent::asDocument(std::string_view operation, std::string text) {
  // Changes the text in place, so the checks below and the excerpt see what it leaves. Emptiness
  // is tested first, so an empty answer is reported as nothing even if there is a fault as well.
  const std::string fault = WSUtil::takeDocument(text);
  if (text.empty())
    return errorResult("the service answered " + std::string(operation) + " with nothing");
  if (!fault.empty()) {
    return errorResult("the service answered " + std::string(operation) +
                       " with a document that is not XML (" + fault +
                       "): " + WSUtil::excerpt(text));
  }
  return text;
}

}  // namespace qv
