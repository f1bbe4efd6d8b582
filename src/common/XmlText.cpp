/*
 * Turns stored texts into XML and XML back into stored texts. Writing goes through appendEscaped,
 * which asks escapeAt what stands for the character at each position and copies the unchanged runs
 * between replacements in one piece. Reading goes through readInPlace, which shrinks a text within
 * its own buffer, and readXmlCharacterData adds the walk over comments, processing instructions
 * and CDATA sections. Both directions take isXmlCharacter as the rule for what a document may
 * hold. No state is kept between calls.
 */
#include "common/XmlText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

namespace qv {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
// Equals neither quote that escapeAt tests for, so element content keeps its quotes as they are.
constexpr char kNoQuote = '\0';
constexpr std::string_view kCdataStart = "<![CDATA[";
constexpr std::string_view kCdataEnd = "]]>";

constexpr std::array<std::pair<std::string_view, char>, 5> kPredefinedEntities = {
    {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}}};

// Leaves out the other characters below 0x20, the surrogates 0xD800 to 0xDFFF, and 0xFFFE and
// 0xFFFF.
constexpr bool isXmlCharacter(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

/// The character that a non-empty text begins with, if its bytes are UTF-8 in the shortest form.
std::optional<XmlCharacter> leadingUtf8(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  // The leading one bits of the first byte give the length: none for ASCII, two for 0xC3, which
  // starts a two-byte character. A single one bit marks a continuation byte, which cannot start a
  // character.
  const std::size_t length = std::countl_one(lead);
  if (length == 0) return XmlCharacter{lead, 1};
  if (length == 1 || length > 4 || length > text.size()) return std::nullopt;

  // Drops the length bits, then takes six bits from each following byte: 0xC3 0xA9 gives 3, then 3
  // << 6 | 0x29, which is 0xE9.
  char32_t codePoint = lead & (0x7F >> length);
  for (const char next : text.substr(1, length - 1)) {
    if ((next & 0xC0) != 0x80) return std::nullopt;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  // Refuses longer forms than needed: 0xC0 0x80 decodes to 0, but two bytes start at 0x80.
  // Surrogates and values above 0x10FFFF still pass here, so callers have to ask isXmlCharacter as
  // well.
  constexpr std::array<char32_t, 5> kSmallestOfLength = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallestOfLength[length]) return std::nullopt;
  return XmlCharacter{codePoint, length};
}

/// Writes the character in UTF-8 and returns the number of bytes.
std::size_t writeUtf8(char* out, char32_t codePoint) {
  constexpr std::array<unsigned char, 4> kLeadMark = {0x00, 0xC0, 0xE0, 0xF0};
  // Each limit passed adds a byte: 0xE9 passes only the first, so one byte follows, and the two
  // are 0xC0 | 3 and 0x80 | 0x29.
  const int following = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
  *out++ = static_cast<char>(kLeadMark[following] | codePoint >> 6 * following);
  for (int k = following - 1; k >= 0; --k) {
    *out++ = static_cast<char>(0x80 | (codePoint >> 6 * k & 0x3F));
  }
  return following + 1;
}

/// What stands for the `length` bytes at a position; they stay when `replacement` is empty.
struct Escape {
  std::string_view replacement;
  std::size_t length = 1;
};

/// How much of the markup a text is kept from: none, an element's, or an attribute value's.
enum class Escaping { charactersOnly, content, attribute };

// Markup rules come first, if the escaping asks for them. A character that they do not settle must
// still be valid UTF-8 and allowed in XML. An empty replacement tells appendEscaped to step over
// `length` bytes and leave them.
Escape escapeAt(std::string_view text, std::size_t at, Escaping escaping, char quote) {
  const char c = text[at];
  const bool inAttribute = escaping == Escaping::attribute;
  if (escaping != Escaping::charactersOnly) {
    switch (c) {
      case '&':
        return {"&amp;"};
      case '<':
        return {"&lt;"};
      case '>':
        // A ">" matters only as the end of "]]>", so "a>b" stays as it is.
        return {text.substr(0, at).ends_with("]]") ? "&gt;" : ""};
      case '\r':
        // A parser reads a bare carriage return as a line feed but leaves a reference to one
        // alone.
        return {"&#13;"};
      case '\n':
        return {inAttribute ? "&#10;" : ""};
      case '\t':
        return {inAttribute ? "&#9;" : ""};
      case '"':
        return {c == quote ? "&quot;" : ""};
      case '\'':
        return {c == quote ? "&apos;" : ""};
      default:
        break;
    }
  }
  if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') return {};
  const std::optional<XmlCharacter> character = leadingUtf8(text.substr(at));
  // A byte that cannot be decoded is replaced by itself, and reading resumes at the next one. A
  // character that decodes but is not allowed is replaced whole, so the three bytes of a surrogate
  // become one U+FFFD.
  if (!character) return {kReplacementCharacter};
  return {isXmlCharacter(character->codePoint) ? "" : kReplacementCharacter, character->length};
}

void appendEscaped(std::string& xml, std::string_view text, Escaping escaping,
                   char quote = kNoQuote) {
  // Everything before `copied` is already in `xml` or replaced there. The run from there to `at`
  // is appended only when a replacement comes up, and the last run after the loop.
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto [replacement, length] = escapeAt(text, at, escaping, quote);
    if (!replacement.empty()) {
      xml.append(text, copied, at - copied).append(replacement);
      copied = at + length;
    }
    at += length;
  }
  xml.append(text, copied);
}

/// Reads the text where it stands: line ends always, and references or the white space of an
/// attribute value when asked. Returns the length that is left.
std::size_t readInPlace(char* text, std::size_t size, bool references, bool inAttribute) {
  // An "&" counts only when references are wanted, so "&amp;" in a CDATA section stays five
  // characters.
  const auto special = [&](char c) {
    return c == '\r' || (references && c == '&') || (inAttribute && (c == '\n' || c == '\t'));
  };
  char* const end = text + size;
  // Nothing before the first special character has to move. From there `out` never overtakes `in`,
  // as a reference is longer than the UTF-8 it stands for: "&#233;" is six bytes for two. What is
  // written is not read again, so "&amp;lt;" becomes "&lt;" and not "<".
  char* in = std::find_if(text, end, special);
  char* out = in;
  while (in != end) {
    const std::optional<XmlCharacter> reference =
        *in == '&' ? leadingReference({in, static_cast<std::size_t>(end - in)}) : std::nullopt;
    if (reference) {
      out += writeUtf8(out, reference->codePoint);
      in += reference->length;
    } else if (*in == '&') {
      *out++ = *in++;
    } else {
      // A line end, or white space of an attribute value.
      if (*in++ == '\r' && in != end && *in == '\n') ++in;
      *out++ = inAttribute ? ' ' : '\n';
    }
    char* const next = std::find_if(in, end, special);
    // The two ranges can overlap, which memcpy does not allow.
    std::memmove(out, in, next - in);
    out += next - in;
    in = next;
  }
  return out - text;
}

void appendRead(std::string& text, std::string_view piece, bool references) {
  const std::size_t start = text.size();
  text += piece;
  // Reads only the new piece. Text before `start` has been decoded already, and a second pass
  // could decode it twice.
  text.resize(start + readInPlace(text.data() + start, piece.size(), references, false));
}

}  // namespace

void appendElementText(std::string& xml, std::string_view text) {
  // A reader may pass over the white space that follows a start tag, but not references to it.
  const std::size_t blanks = std::min(text.find_first_not_of(" \t\n\r"), text.size());
  for (const char blank : text.substr(0, blanks)) {
    xml.append("&#").append(std::to_string(int{blank})).push_back(';');
  }
  appendEscaped(xml, text.substr(blanks), Escaping::content);
}

void appendXmlCharacters(std::string& xml, std::string_view text) {
  appendEscaped(xml, text, Escaping::charactersOnly);
}

void appendAttributeValue(std::string& xml, std::string_view text, char quote) {
  xml += quote;
  appendEscaped(xml, text, Escaping::attribute, quote);
  xml += quote;
}

char quoteFor(std::string_view text) {
  const auto holds = [&](char c) { return text.find(c) != std::string_view::npos; };
  return holds('"') && !holds('\'') ? '\'' : '"';
}

std::string writeStringData(std::string_view text) {
  std::string xml;
  appendAttributeValue(xml, text, quoteFor(text));
  return xml;
}

std::optional<XmlCharacter> leadingReference(std::string_view text) {
  for (const auto& [entity, character] : kPredefinedEntities) {
    if (text.starts_with(entity)) return XmlCharacter{char32_t(character), entity.size()};
  }
  if (!text.starts_with("&#")) return std::nullopt;

  // Only a lower-case "x" marks hexadecimal. "&#X41;" goes to the decimal reading, which finds no
  // digit and fails.
  const bool hexadecimal = text.starts_with("&#x");
  const char* last = text.data() + text.size();
  std::uint32_t codePoint = 0;
  const auto [end, error] =
      std::from_chars(text.data() + (hexadecimal ? 3 : 2), last, codePoint, hexadecimal ? 16 : 10);
  // from_chars stops at the first character that is no digit, which has to be a ";" within the
  // text. No digits, or a number beyond 32 bits, is an error. For "&#x41;" the result is 0x41 with
  // length 6.
  if (error != std::errc() || end == last || *end != ';' || !isXmlCharacter(codePoint)) {
    return std::nullopt;
  }
  return XmlCharacter{codePoint, static_cast<std::size_t>(end + 1 - text.data())};
}

std::string decodedXmlText(std::string_view text, XmlTextKind kind) {
  std::string decoded(text);
  decoded.resize(decodeXmlTextInPlace(decoded.data(), decoded.size(), kind));
  return decoded;
}

std::size_t decodeXmlTextInPlace(char* text, std::size_t size, XmlTextKind kind) {
  return readInPlace(text, size, true, kind == XmlTextKind::attribute);
}

XmlCharacterData readXmlCharacterData(std::string_view content) {
  XmlCharacterData data;
  const auto skipTo = [&](std::string_view rest, std::string_view opener, std::string_view closer,
                          std::string_view name) {
    // The search starts behind the opener, so that "<?>" does not close itself. Without a closer
    // the fault is set and the rest of the content counts as read.
    const std::size_t close = rest.find(closer, opener.size());
    if (close == std::string_view::npos) data.fault = std::string(name) + " is not closed";
    return close == std::string_view::npos ? rest.size() : close + closer.size();
  };
  // Each round reads the text up to the next "<" and then one comment, instruction or CDATA
  // section. Other markup, the end of the content or a fault ends the loop.
  for (;;) {
    const std::size_t markup = std::min(content.find('<', data.length), content.size());
    appendRead(data.text, content.substr(data.length, markup - data.length), true);
    data.length = markup;

    const std::string_view rest = content.substr(markup);
    if (rest.starts_with("<!--")) {
      // XML does not allow "--" within a comment, so the first one after the opener has to belong
      // to "-->".
      const std::size_t close = rest.find("--", 4);
      if (close == std::string_view::npos) {
        data.fault = "a comment is not closed";
      } else if (!rest.substr(close).starts_with("-->")) {
        data.fault = "a comment holds \"--\"";
      }
      data.length += close == std::string_view::npos ? rest.size() : close + 3;
    } else if (rest.starts_with("<?")) {
      data.length += skipTo(rest, "<?", "?>", "a processing instruction");
    } else if (rest.starts_with(kCdataStart)) {
      const std::size_t length = skipTo(rest, kCdataStart, kCdataEnd, "a CDATA section");
      // An unclosed section has no closer to subtract. For "<![CDATA[a<b]]>" the length is 15, and
      // 15 - 9 - 3 leaves the three characters "a<b".
      if (data.fault.empty()) {
        const std::size_t textLength = length - kCdataStart.size() - kCdataEnd.size();
        appendRead(data.text, rest.substr(kCdataStart.size(), textLength), false);
      }
      data.length += length;
    } else {
      return data;
    }
    if (!data.fault.empty()) return data;
  }
}

}  // namespace qv
