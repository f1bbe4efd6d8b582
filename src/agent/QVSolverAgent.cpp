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

  const std::size_t slash = serviceLocation.find('/');
  if (slash != std::string_view::npos) postURI_ = serviceLocation.substr(slash);
  const std::string_view hostAndPort = serviceLocation.substr(0, slash);
  const std::size_t colon = hostAndPort.find(':');
  solverAddress_ = hostAndPort.substr(0, colon);
  if (colon == std::string_view::npos) return;

  const int port = parseInt(hostAndPort.substr(colon + 1)).value_or(0);
  if (port < 1 || port > std::numeric_limits<std::uint16_t>::max()) {
    locationError_ = "the port of the service location must be a number from 1 to 65535";
    return;
  }
  solverPort_ = port;
}

std::string QVSolverAgent::solve(std::string_view instanceText, std::string_view optionText) {
  return document("solve", {{"qvil", instanceText}, {"qvol", optionText}});
}

std::string QVSolverAgent::getJobID(std::string_view optionText) {
  WSUtil::Answer answer = call("getJobID", {{"qvol", optionText}});
  return answer.failure.empty() ? std::move(answer.text) : errorResult(answer.failure);
}

bool QVSolverAgent::send(std::string_view instanceText, std::string_view optionText) {
  const WSUtil::Answer answer = call("send", {{"qvil", instanceText}, {"qvol", optionText}});
  if (!answer.failure.empty()) throw ErrorClass(errorResult(answer.failure));
  // The values of xsd:boolean, whose white space does not count.
  const std::string_view value = trimmed(answer.text);
  if (isResultDocument(value)) throw ErrorClass(std::string(value));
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
    texts.push_back(WSUtil::SOAPify(input.text, true));
    elements.emplace_back(input.element);
  }
  return WSUtil::createSOAPMessage(solverAddress_, postURI_, operation, texts, elements,
                                   "QVSolverService#" + operation);
}

WSUtil::Answer QVSolverAgent::call(const std::string& operation,
                                   std::initializer_list<Input> inputs) const {
  checkLocation();
  const auto patience = patience_.value_or(operation == "solve" ? kSolvePatience : kPatience);
  return WSUtil::readAnswer(
      WSUtil::sendSOAPMessage(request(operation, inputs), solverAddress_, solverPort_, patience),
      operation);
}

std::string QVSolverAgent::document(const std::string& operation,
                                    std::initializer_list<Input> inputs) const {
  WSUtil::Answer answer = call(operation, inputs);
  if (!answer.failure.empty()) return errorResult(answer.failure);
  // Nothing may come before an XML declaration.
  std::string& text = answer.text;
  text.erase(0, text.find_first_not_of(" \t\n\r"));
  if (text.empty()) return errorResult("the service answered " + operation + " with nothing");
  const std::string fault = WSUtil::xmlFault(text);
  if (!fault.empty()) {
    return errorResult("the service answered " + operation + " with a document that is not XML (" +
                       fault + "): " + WSUtil::excerpt(text));
  }
  return std::move(text);
}

}  // namespace qv
