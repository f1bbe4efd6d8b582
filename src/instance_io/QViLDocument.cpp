/*
 * Reads the document from its first byte to the end of the linear part. parseInstanceHeader passes
 * the prolog, the <qvil> tag and the optional header; parseInstanceData then runs the list and
 * matrix parsers on the same cursor, each starting where the one before stopped. Faults are
 * thrown, so both functions return true whenever they return.
 */
#include <cstring>
#include <string>

#include "common/Interruption.h"
#include "common/Model.h"
#include "common/Text.h"
#include "common/XmlText.h"
#include "instance_io/QViLSections.h"

namespace qv {
namespace {

// Takes the tag without its closing bracket: "</name" gives "improperly formed </name> element".
std::string improperlyFormed(const std::string& tag) {
  return "improperly formed " + tag + "> element";
}

/// Passes the rest of a start tag without attributes. False for the empty form.
bool opensContent(QViLCursor& cursor, const std::string& startTag) {
  // The two characters must stand together; "/ >" falls through to the failure below.
  if (cursor.acceptNext("/>")) return false;
  cursor.expect(">", improperlyFormed(startTag));
  return true;
}

// Reads one optional text element. If it is absent or empty, `text` keeps its value. The caller
// asks for the names in a fixed order, so an element out of order is left unread and fails at the
// check for the header's end tag.
void parseHeaderText(QViLCursor& cursor, const std::string& name, std::string& text) {
  const std::string startTag = "<" + name;
  const std::string endTag = "</" + name;
  if (!cursor.acceptNext(startTag) || !opensContent(cursor, startTag)) return;
  const char* first = cursor.position();
  XmlCharacterData content = readXmlCharacterData({first, cursor.remaining()});
  // The length passed in reaches to the end of the whole text, beyond a NUL if there is one,
  // whereas the cursor's searches stop at the first NUL.
  if (std::memchr(first, '\0', content.length)) content.fault = "it holds a NUL character";
  if (!content.fault.empty()) {
    qvilerror_wrapper(first, cursor.lineNumber(),
                      "the text of <" + name + "> cannot be read: " + content.fault);
  }
  cursor.moveTo(first + content.length);
  if (!cursor.lookingAt(endTag)) {
    // Another end tag, or no markup at all, means the end tag is wrong; any other "<" opens
    // something the element may not hold.
    if (!cursor.lookingAt("<") || cursor.lookingAt("</")) cursor.fail(improperlyFormed(endTag));
    cursor.fail("<" + name +
                "> may hold text, comments, processing instructions and CDATA sections only");
  }
  text = std::move(content.text);
  cursor.accept(endTag);
  cursor.expect(">", improperlyFormed(endTag));
}

/// The value of a pseudo-attribute of the XML declaration, which ends at `end`.
std::string_view declared(std::string_view declaration, std::string_view name) {
  // Skips matches that are not a name after white space and before an equals sign. For
  // encoding="UTF-8" the rest becomes "UTF-8" with its quotes, the closing one is found at 6, and
  // the 5 characters between them are returned.
  for (std::size_t at = declaration.find(name); at != std::string_view::npos;
       at = declaration.find(name, at + 1)) {
    std::string_view rest = trimmed(declaration.substr(at + name.size()));
    if (at == 0 || !isSpace(declaration[at - 1]) || !rest.starts_with('=')) continue;
    rest = trimmed(rest.substr(1));
    if (rest.empty()) return rest;
    const std::size_t close = rest.find(rest.front(), 1);
    return rest.substr(1, close == std::string_view::npos ? rest.size() : close - 1);
  }
  return {};
}

/// Passes what may stand before the root element: a byte order mark, the XML declaration, white
/// space, comments and processing instructions. The reader knows UTF-8 only and no entities but the
/// five predefined ones, so it refuses another encoding and a document type declaration.
void parseProlog(QViLCursor& cursor) {
  cursor.accept("\xEF\xBB\xBF");
  // A target that merely begins with xml-, such as xml-stylesheet, is an ordinary processing
  // instruction and is left to the loop below.
  if (cursor.lookingAt("<?xml") && !cursor.lookingAt("<?xml-")) {
    const char* first = cursor.position();
    if (!cursor.seek("?>")) cursor.fail("the XML declaration is not closed");
    const std::string encoding(declared({first, cursor.position()}, "encoding"));
    if (!encoding.empty() && toLower(encoding) != "utf-8") {
      cursor.fail("the document declares the encoding " + encoding +
                  ": QViL documents are read in UTF-8 only");
    }
    cursor.accept("?>");
  }
  for (cursor.skipSpace();; cursor.skipSpace()) {
    // The opening is passed before the search, so its own dashes cannot serve as the end of the
    // comment.
    if (cursor.accept("<!--")) {
      if (!cursor.seek("-->")) cursor.fail("a comment before <qvil> is not closed");
      cursor.accept("-->");
    } else if (cursor.accept("<?")) {
      if (!cursor.seek("?>")) cursor.fail("a processing instruction before <qvil> is not closed");
      cursor.accept("?>");
    } else if (cursor.lookingAt("<!DOCTYPE")) {
      cursor.fail("a DOCTYPE is not supported: a QViL document has no document type declaration");
    } else {
      return;
    }
  }
}

}  // namespace

bool parseInstanceHeader(QViLCursor& cursor, QVInstance& instance) {
  parseProlog(cursor);
  if (!cursor.seek("<qvil")) cursor.fail("<qvil> element missing");
  // The attributes of <qvil> are passed over unread.
  if (!cursor.seek(">")) cursor.fail("end of <qvil> element missing");
  cursor.accept(">");

  const std::string startTag = "<instanceHeader";
  const std::string endTag = "</instanceHeader";
  // A failed seek does not move, so the search for <instanceData starts from the same place. The
  // cursor then stands on that tag, as parseInstanceData expects.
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
  // Tried on a copy: if the tag is not a plain start tag, as in <instanceData/>, the function
  // returns with the caller's cursor still in front of it.
  QViLCursor inside = cursor;
  inside.expect("<instanceData", "improperly formed <instanceData> element");
  if (!inside.acceptNext(">")) return true;

  cursor = inside;
  // The bulky sections of a large instance take a while each: Ctrl-C is heeded between them.
  constexpr const char* kReading = "while reading the instance";
  // The order is fixed: objectives check their coefficients against the variables, and the matrix
  // takes its dimensions from the variables and constraints.
  if (!parseVariables(cursor, instance)) cursor.fail("error in parseVariables");
  throwIfInterrupted(kReading);
  if (!parseObjectives(cursor, instance)) cursor.fail("error in parseObjectives");
  throwIfInterrupted(kReading);
  if (!parseConstraints(cursor, instance)) cursor.fail("error in parseConstraints");
  throwIfInterrupted(kReading);
  if (!parseLinearConstraintCoefficients(cursor, instance)) {
    cursor.fail("error in parseLinearConstraintCoefficients");
  }
  throwIfInterrupted(kReading);
  return true;
}

}  // namespace qv
