// Reads arbitrary bytes as a QVoL document and writes what was accepted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "common/ErrorClass.h"
#include "option_io/QVoLReader.h"
#include "option_io/QVoLWriter.h"

namespace {

/// The text read and written; nothing when it is refused.
std::optional<std::string> rewritten(const std::string& text, qv::QVoLWriter writer) {
  try {
    qv::QVoLReader reader;
    return writer.writeQVoL(reader.readQVoL(text));
  } catch (const qv::ErrorClass&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::cout.setstate(std::ios::failbit);  // Every refusal is printed.
  const qv::QVoLWriter writer = {.writeBase64 = (size & 1) != 0, .whiteSpace = (size & 2) != 0};

  // A few bytes can declare a million entries, which are not worth reading again.
  const auto first = rewritten({reinterpret_cast<const char*>(data), size}, writer);
  if (!first || first->size() > 100'000) return 0;

  // The writer's text may be refused or gain defaults, but once it is accepted it has settled.
  const auto second = rewritten(*first, writer);
  if (second && rewritten(*second, writer) != second) std::abort();
  return 0;
}
