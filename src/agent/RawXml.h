#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

/// The encoding of a document as a parser finds it: a byte order mark or the bytes of "<?" in
/// UTF-16 or UTF-32, else the encoding that its XML declaration names, else `charset` (that of its
/// Content-Type, say), else UTF-8. "EBCDIC" for the bytes of "<?" in EBCDIC, whose code page only
/// the declaration could tell.
std::string encodingOf(std::string_view document, std::string_view charset = {});

/// Whether the encoding is UTF-8, by any of its names.
bool isUtf8(std::string_view encoding);

/// The document decoded from the encoding into UTF-8, or why it cannot be: the encoding is unknown,
/// or the bytes stand for no characters in it. A byte order mark becomes that of UTF-8.
struct Decoded {
  std::string text;
  std::string fault;
};
Decoded decodedToUtf8(std::string_view document, const std::string& encoding);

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
