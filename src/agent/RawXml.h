#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// What the client needs to know of a document before a parser reads it.

namespace qv {

/// A part of a text: where it begins and how long it is.
struct TextRange {
  std::size_t at = 0;
  std::size_t length = 0;
};

/// The value of the encoding that the XML declaration at the start of the document names (after
/// a UTF-8 byte order mark, if any); nothing when there is no declaration or it names none.
std::optional<TextRange> declaredEncoding(std::string_view document);

/// Whether the document begins with a byte order mark of UTF-8, UTF-16 or UTF-32.
bool hasByteOrderMark(std::string_view document);

/// The attributes of the start tags of a text, namespace declarations among them, and the depth of
/// its elements, counted on the text as it stands, before any parser meets them. The count is exact
/// for a well-formed text.
struct MarkupCount {
  /// The most that one tag holds.
  std::size_t most = 0;
  std::size_t total = 0;
  /// The most namespace declarations in scope at once: those of a tag and of the elements that it
  /// stands within.
  std::size_t mostInScope = 0;
  /// The most elements that stand within one another.
  std::size_t deepest = 0;
};
MarkupCount countMarkup(std::string_view text);

}  // namespace qv
