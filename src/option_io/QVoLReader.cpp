#include "option_io/QVoLReader.h"

#include <new>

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
  try {
    auto option = std::make_unique<QVOption>();
    QVoLParserData parserData;
    QVgLParserData glParserData;
    yygetQVOption(text, *option, parserData, glParserData);
    option_ = std::move(option);
    return option_.get();
  } catch (const std::bad_alloc&) {
    throw ErrorClass("Not enough memory to read the QVoL file");
  }
}

}  // namespace qv
