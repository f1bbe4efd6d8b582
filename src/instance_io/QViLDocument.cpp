#include <string>

#include "common/Model.h"
#include "common/XmlText.h"
#include "instance_io/QViLSections.h"

namespace qv {
namespace {

std::string improperlyFormed(const std::string& tag) {
  return "improperly formed " + tag + "> element";
}

/// Passes the rest of a start tag without attributes. False for the empty form.
bool opensContent(QViLCursor& cursor, const std::string& startTag) {
  if (cursor.acceptNext("/>")) return false;
  cursor.expect(">", improperlyFormed(startTag));
  return true;
}

void parseHeaderText(QViLCursor& cursor, const std::string& name, std::string& text) {
  const std::string startTag = "<" + name;
  const std::string endTag = "</" + name;
  if (!cursor.acceptNext(startTag) || !opensContent(cursor, startTag)) return;
  const char* first = cursor.position();
  if (!cursor.seek(endTag.c_str())) cursor.fail(improperlyFormed(endTag));
  text = decodedXmlText({first, cursor.position()});
  cursor.accept(endTag);
  cursor.expect(">", improperlyFormed(endTag));
}

}  // namespace

bool parseInstanceHeader(QViLCursor& cursor, QVInstance& instance) {
  if (!cursor.seek("<qvil")) cursor.fail("<qvil> element missing");
  if (!cursor.seek(">")) cursor.fail("end of <qvil> element missing");
  cursor.accept(">");

  const std::string startTag = "<instanceHeader";
  const std::string endTag = "</instanceHeader";
  if (!cursor.seek(startTag.c_str())) {
    if (!cursor.seek("<instanceData")) cursor.fail("<instanceData> element missing");
    return true;
  }
  cursor.accept(startTag);
  if (!opensContent(cursor, startTag)) return true;

  GeneralFileHeader& header = ensure(instance.instanceHeader);
  parseHeaderText(cursor, "name", header.name);
  parseHeaderText(cursor, "source", header.source);
  parseHeaderText(cursor, "description", header.description);
  parseHeaderText(cursor, "fileCreator", header.fileCreator);
  parseHeaderText(cursor, "licence", header.licence);
  cursor.expect(endTag, improperlyFormed(endTag));
  cursor.expect(">", improperlyFormed(endTag));
  return true;
}

bool parseInstanceData(QViLCursor& cursor, QVInstance& instance) {
  cursor.skipSpace();
  if (!cursor.lookingAt("<")) cursor.fail("improperly formed <instanceData element");
  QViLCursor inside = cursor;
  inside.expect("<instanceData", "improperly formed <instanceData> element");
  if (!inside.acceptNext(">")) return true;

  cursor = inside;
  if (!parseVariables(cursor, instance)) cursor.fail("error in parseVariables");
  if (!parseObjectives(cursor, instance)) cursor.fail("error in parseObjectives");
  if (!parseConstraints(cursor, instance)) cursor.fail("error in parseConstraints");
  if (!parseLinearConstraintCoefficients(cursor, instance)) {
    cursor.fail("error in parseLinearConstraintCoefficients");
  }
  return true;
}

}  // namespace qv
