#include "app/CommandLine.h"

#include <string_view>
#include <utility>

#include "app/OptionScanner.h"
#include "common/ErrorClass.h"
#include "common/FileUtil.h"

namespace qv {
namespace {

void checkLength(std::span<const std::string> arguments) {
  std::size_t length = 2;
  for (const std::string& argument : arguments) length += argument.size() + 1;
  if (length > MAXCHARS) {
    throw ErrorClass("The command line exceeds allocated storage. Increase parameter MAXCHARS.");
  }
}

/// The field that takes the argument after this one whole; null when there is none.
OptionField fieldOfArgument(std::string_view argument) {
  if (argument == "qvplOutput") return nullptr;  // It is known with its dash only.
  if (argument.starts_with('-')) argument.remove_prefix(1);
  if (argument == "serviceMethod") return nullptr;  // The scanner knows which values it takes.
  return fieldOfKeyword(argument);
}

void readArguments(std::span<const std::string> arguments, qvOptionsStruc& record) {
  OptionScanner scanner(record);
  std::string unscanned;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const OptionField field = fieldOfArgument(arguments[k]);
    if (field && k + 1 < arguments.size()) {
      scanner.scan(std::exchange(unscanned, {}));
      record.*field = arguments[++k];
    } else {
      unscanned.append(arguments[k]).append(" ");
    }
  }
  scanner.scan(unscanned);
}

}  // namespace

void readCommandLine(std::span<const std::string> arguments, qvOptionsStruc& record) {
  checkLength(arguments);
  readArguments(arguments, record);

  const std::string configFile = unquoted(record.configFile);
  if (configFile.empty()) return;
  OptionScanner(record).scan(FileUtil::getFileAsString(configFile));
  readArguments(arguments, record);
}

}  // namespace qv
