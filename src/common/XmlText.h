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

/// The text with its references decoded. An "&" that begins no reference stands for itself.
std::string decodedXmlText(std::string_view text);

/// Decodes the references of the `size` characters at `text` where they stand, which a decoded
/// character never outgrows, and returns how many characters are left.
std::size_t decodeXmlTextInPlace(char* text, std::size_t size);

}  // namespace qv
