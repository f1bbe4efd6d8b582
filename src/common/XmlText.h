#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Stored texts inside XML. The readers decode no references, so a stored text may hold "&amp;"
// already; escaping therefore changes only what has to change.

namespace qv {

/// How much of a stored text is replaced. Each level includes those before it.
enum class Escaping {
  /// A double quote inside a double-quoted attribute.
  quotes,
  /// "<" in element text.
  tags,
  /// All that an XML parser refuses: any "<", an "&" that begins no reference, the ">" of "]]>",
  /// and bytes that are not UTF-8 or not XML characters, which become U+FFFD.
  wellFormed,
};

/// Appends the text as the content of an element.
void appendElementText(std::string& xml, std::string_view text, Escaping escaping);

/// Appends the text as an attribute value between two `quote` characters.
void appendAttributeValue(std::string& xml, std::string_view text, char quote, Escaping escaping);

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

}  // namespace qv
