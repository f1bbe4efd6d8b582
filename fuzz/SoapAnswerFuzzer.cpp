// Reads arbitrary bytes as the answer of a service, and wraps and unwraps them as a document.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "agent/WSUtil.h"
#include "result/ErrorResult.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qv::WSUtil;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The outcome is a piece of the answer or an error document.
  const std::string content = WSUtil::getQVxL(text, "solve");
  if (!qv::isResultDocument(content) && text.find(content) == std::string_view::npos) std::abort();

  for (const bool useCDATA : {false, true}) {
    if (WSUtil::deSOAPify(text, useCDATA).size() > size) std::abort();
    if (WSUtil::deSOAPify(WSUtil::SOAPify(text, useCDATA), useCDATA) != text) std::abort();
  }
  return 0;
}
