// Reads arbitrary bytes as the answer of a service, also at the bottom of a deep answer, and wraps
// and unwraps them as a document.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "agent/RawXml.h"
#include "agent/WSUtil.h"
#include "common/XmlText.h"
#include "result/ErrorResult.h"

namespace {

using qv::WSUtil;

/// The outcome is a text that the answer holds or an error document that says why there is none.
void readAsAnswer(std::string_view text) {
  const WSUtil::Answer answer = WSUtil::readAnswer(std::string(text), "solve");
  if (!answer.failure.empty() && !answer.text.empty()) std::abort();
  if (!qv::isResultDocument(WSUtil::getQVxL(text, "solve")) && !answer.failure.empty())
    std::abort();
}

/// A first byte from 0 to 18 nests the rest of the text within a SOAP Body 2 to the power of that
/// byte elements deep: up to 262,144 levels, far more than an input of a run can hold.
constexpr unsigned char kDeepest = 18;

std::string nested(std::string_view text) {
  const std::size_t depth = std::size_t{1} << static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  std::string answer = "<s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/envelope/'><s:Body>";
  answer.reserve(answer.size() + 7 * depth + text.size() + 22);
  for (std::size_t level = 0; level < depth; ++level) answer += "<a>";
  answer += text;
  for (std::size_t level = 0; level < depth; ++level) answer += "</a>";
  return answer + "</s:Body></s:Envelope>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  readAsAnswer(text);
  if (!text.empty() && static_cast<unsigned char>(text.front()) <= kDeepest) {
    readAsAnswer(nested(text));
  }

  // As a document in an answer: an encoding it declares becomes UTF-8, whatever follows.
  std::string document(text);
  WSUtil::takeDocument(document);
  if (const auto encoding = qv::declaredEncoding(document)) {
    std::string name = document.substr(encoding->at, encoding->length);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "utf-8" && name != "utf8") std::abort();
  }

  // What XML cannot carry comes back as U+FFFD, and everything else as it was.
  std::string characters;
  qv::appendXmlCharacters(characters, text);
  for (const bool useCDATA : {false, true}) {
    if (WSUtil::deSOAPify(text, useCDATA).size() > size) std::abort();
    if (WSUtil::deSOAPify(WSUtil::SOAPify(text, useCDATA), useCDATA) != characters) std::abort();
  }
  return 0;
}
