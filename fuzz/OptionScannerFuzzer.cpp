// Reads arbitrary bytes as the options of a configuration file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/OptionRecord.h"
#include "app/OptionScanner.h"
#include "common/ErrorClass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::qvOptionsStruc record;
  qv::OptionScanner scanner(record);
  try {
    scanner.scan(std::string(data, data + size));
  } catch (const qv::ErrorClass& error) {
    if (!error.message.starts_with("encountered a spurious character")) std::abort();
  }

  // The shell goes on with the same scanner, whatever the last line held.
  scanner.scan("solver clp");
  if (record.solverName != "clp") std::abort();
  return 0;
}
