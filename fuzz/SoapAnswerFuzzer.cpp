// Reads arbitrary bytes as the answer of a service, and wraps and unwraps them as a document.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "agent/WSUtil.h"
#include "common/XmlText.h"
#include "result/ErrorResult.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qv::WSUtil;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The outcome is a text that the answer holds or an error document that says why there is none.
  const WSUtil::Answer answer = WSUtil::readAnswer(text, "solve");
  if (!answer.failure.empty() && !answer.text.empty()) std::abort();
  if (!qv::isResultDocument(WSUtil::getQVxL(text, "solve")) && !answer.failure.empty())
    std::abort();

  // What XML cannot carry comes back as U+FFFD, and everything else as it was.
  std::string characters;
  qv::appendXmlCharacters(characters, text);
  for (const bool useCDATA : {false, true}) {
    if (WSUtil::deSOAPify(text, useCDATA).size() > size) std::abort();
    if (WSUtil::deSOAPify(WSUtil::SOAPify(text, useCDATA), useCDATA) != characters) std::abort();
  }
  return 0;
}
