#include "instance_io/QViLReader.h"

#include "common/ErrorClass.h"
#include "instance/QVInstance.h"
#include "instance_io/Limits.h"
#include "instance_io/QViLParserData.h"
#include "instance_io/QViLScanner.lex.h"
#include "instance_io/QViLSections.h"

namespace qv {
namespace {

/// The hand-written routines read as far as they can, and the grammar takes over from there.
void yygetQVInstance(const std::string& text, QVInstance& instance, QViLParserData& data) {
  QViLCursor cursor(text);
  parseInstanceHeader(cursor, instance);
  parseInstanceData(cursor, instance);

  // The scanner measures its buffer, which ends in two NULs, with an int.
  if (cursor.remaining() > QVINT_MAX - 2) cursor.fail("the rest of the document exceeds 2 GB");
  qvil_scan_string(cursor.position(), data.scanner.get());
  qvilset_lineno(cursor.lineNumber(), data.scanner.get());
  qvilset_column(0, data.scanner.get());
  if (qvilparse(&instance, &data) != 0) throw ErrorClass("Error parsing the QViL");
}

}  // namespace

QViLReader::QViLReader() = default;
QViLReader::~QViLReader() = default;

QVInstance* QViLReader::readQViL(const std::string& text) {
  reportingLackOfMemory("read the QViL document", [&] {
    instance_.reset();
    auto instance = std::make_unique<QVInstance>();
    QViLParserData data(*instance);
    yygetQVInstance(text, *instance, data);
    instance_ = std::move(instance);
  });
  return instance_.get();
}

}  // namespace qv
