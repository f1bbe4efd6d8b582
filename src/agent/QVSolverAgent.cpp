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

QVSolverAgent::QVSolverAgent(std::string_view serviceLocation) {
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
  return call("solve", {{"qvil", instanceText}, {"qvol", optionText}});
}

std::string QVSolverAgent::getJobID(std::string_view optionText) {
  return call("getJobID", {{"qvol", optionText}});
}

bool QVSolverAgent::send(std::string_view instanceText, std::string_view optionText) {
  const std::string answer = call("send", {{"qvil", instanceText}, {"qvol", optionText}});
  return !isResultDocument(answer) && answer.find("true") != std::string::npos;
}

std::string QVSolverAgent::kill(std::string_view optionText) {
  return call("kill", {{"qvol", optionText}});
}

std::string QVSolverAgent::retrieve(std::string_view optionText) {
  return call("retrieve", {{"qvol", optionText}});
}

std::string QVSolverAgent::knock(std::string_view processText, std::string_view optionText) {
  return call("knock", {{"qvpl", processText}, {"qvol", optionText}});
}

std::string QVSolverAgent::fileUpload(std::string_view fileName, std::string_view fileText) {
  checkLocation();
  const std::string upload =
      WSUtil::createFormDataUpload(solverAddress_, postURI_, fileName, fileText, kUploadBoundary);
  std::cout << "SEND THE FILE " << std::endl;
  return WSUtil::sendSOAPMessage(upload, solverAddress_, solverPort_, AfterRequest::stopSending);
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

std::string QVSolverAgent::call(const std::string& operation,
                                std::initializer_list<Input> inputs) const {
  checkLocation();
  std::string answer = WSUtil::getQVxL(
      WSUtil::sendSOAPMessage(request(operation, inputs), solverAddress_, solverPort_), operation);
  // An error document made on this side was never wrapped; decoding it would break it.
  if (isResultDocument(answer)) return answer;
  return WSUtil::deSOAPify(answer, false);
}

}  // namespace qv
