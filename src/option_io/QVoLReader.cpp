#include "option_io/QVoLReader.h"

#include "common/ErrorClass.h"
#include "option/QVOption.h"
#include "option_io/QVoLGrammar.tab.h"

namespace qv {

void yygetQVOption(const std::string& text, QVOption& option, QVoLParserData& data,
                   QVgLParserData& group) {
  data.scanner.read(text);
  if (qvolparse(option, data, group) != 0) throw ErrorClass("Error parsing the QVoL file");
}

QVoLReader::QVoLReader() = default;
QVoLReader::~QVoLReader() = default;

QVOption* QVoLReader::readQVoL(const std::string& text) {
  reportingLackOfMemory("read the QVoL file", [&] {
    auto option = std::make_unique<QVOption>();
    QVoLParserData parserData;
    QVgLParserData glParserData;
    yygetQVOption(text, *option, parserData, glParserData);
    option_ = std::move(option);
  });
  return option_.get();
}

}  // namespace qv
