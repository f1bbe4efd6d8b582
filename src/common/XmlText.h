#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Texts inside XML. The writers escape every character that would end a text or change it on
// reading, and the readers decode the references back, so a text reads back as it was stored.

namespace qv {

/// Appends the text as the content of an element: "&", "<", the ">" of "]]>", a carriage return
/// and the white space that the text begins with become references, and bytes that are not UTF-8
/// or not XML characters become U+FFFD.
void appendElementText(std::string& xml, std::string_view text);

/// Appends the text with the bytes that are not UTF-8 or not XML characters as U+FFFD, and nothing
/// else changed: what a CDATA section or a whole document may carry.
void appendXmlCharacters(std::string& xml, std::string_view text);

/// Appends the text as an attribute value between two `quote` characters. On top of what
/// appendElementText escapes, the quote, tabs and line feeds become references, since a parser
/// would read them as blanks.
void appendAttributeValue(std::string& xml, std::string_view text, char quote);

/// The apostrophe for a text that holds double quotes and no apostrophe, else the double quote.
char quoteFor(std::string_view text);

/// The text as an attribute value, in the quotes that quoteFor chooses.
std::string writeStringData(std::string_view text);

/// A character and the number of bytes that stand for it.
struct XmlCharacter {
  char32_t codePoint;
  std::size_t length;
};

/// The predefined entity or valid numeric reference that the text begins with.
std::optional<XmlCharacter> leadingReference(std::string_view text);

/// Where a text stands, which decides how a parser reads its white space.
enum class XmlTextKind {
  /// Line ends (CR LF, a lone CR) read as line feeds.
  content,
  /// Line ends read as one blank, tabs and line feeds too; references to them stay.
  attribute,
};

/// The text as a parser reads it: white space as its kind says, and references decoded. An "&"
/// that begins no reference stands for itself.
std::string decodedXmlText(std::string_view text, XmlTextKind kind = XmlTextKind::content);

/// The same, where the `size` characters at `text` stand, which a decoded text never outgrows;
/// returns how many characters are left.
std::size_t decodeXmlTextInPlace(char* text, std::size_t size,
                                 XmlTextKind kind = XmlTextKind::content);

/// The character data of an element's content, read from its start up to the first markup that is
/// none of these: comments and processing instructions, which are left out, and CDATA sections,
/// whose text is taken as it stands but for its line ends.
struct XmlCharacterData {
  std::string text;
  /// The bytes read; the markup that ends the content, or the end of the text, follows them.
  std::size_t length = 0;
  /// Why the content cannot be read; empty when it can.
  std::string fault;
};
XmlCharacterData readXmlCharacterData(std::string_view content);

}  // namespace qv
