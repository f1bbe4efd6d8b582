#include "common/XmlText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <utility>

namespace qv {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr char kNoQuote = '\0';

constexpr std::array<std::pair<std::string_view, char>, 5> kPredefinedEntities = {
    {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}}};

constexpr bool isXmlCharacter(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

/// The character that a non-empty text begins with, if its bytes are UTF-8 in the shortest form.
std::optional<XmlCharacter> leadingUtf8(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  const std::size_t length = std::countl_one(lead);
  if (length == 0) return XmlCharacter{lead, 1};
  if (length == 1 || length > 4 || length > text.size()) return std::nullopt;

  char32_t codePoint = lead & (0x7F >> length);
  for (const char next : text.substr(1, length - 1)) {
    if ((next & 0xC0) != 0x80) return std::nullopt;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  constexpr std::array<char32_t, 5> kSmallestOfLength = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallestOfLength[length]) return std::nullopt;
  return XmlCharacter{codePoint, length};
}

/// What stands for the `length` bytes at a position; they stay when `replacement` is empty.
struct Escape {
  std::string_view replacement;
  std::size_t length = 1;
};

Escape escapeAt(std::string_view text, std::size_t at, char quote, Escaping escaping) {
  const char c = text[at];
  const bool inElement = quote == kNoQuote;
  if (!inElement && c == quote) return {c == '"' ? "&quot;" : "&apos;"};
  if (escaping != Escaping::wellFormed) {
    return {c == '<' && inElement && escaping == Escaping::tags ? "&lt;" : ""};
  }

  if (c == '<') return {"&lt;"};
  if (c == '&') return {leadingReference(text.substr(at)) ? "" : "&amp;"};
  if (c == '>') return {text.substr(0, at).ends_with("]]") ? "&gt;" : ""};
  const std::optional<XmlCharacter> character = leadingUtf8(text.substr(at));
  if (!character) return {kReplacementCharacter};
  return {isXmlCharacter(character->codePoint) ? "" : kReplacementCharacter, character->length};
}

void appendEscaped(std::string& xml, std::string_view text, char quote, Escaping escaping) {
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto [replacement, length] = escapeAt(text, at, quote, escaping);
    if (!replacement.empty()) {
      xml.append(text, copied, at - copied).append(replacement);
      copied = at + length;
    }
    at += length;
  }
  xml.append(text, copied);
}

}  // namespace

void appendElementText(std::string& xml, std::string_view text, Escaping escaping) {
  appendEscaped(xml, text, kNoQuote, escaping);
}

void appendAttributeValue(std::string& xml, std::string_view text, char quote, Escaping escaping) {
  xml += quote;
  appendEscaped(xml, text, quote, escaping);
  xml += quote;
}

char quoteFor(std::string_view text) {
  const auto holds = [&](char c) { return text.find(c) != std::string_view::npos; };
  return holds('"') && !holds('\'') ? '\'' : '"';
}

std::string writeStringData(std::string_view text) {
  std::string xml;
  appendAttributeValue(xml, text, quoteFor(text), Escaping::quotes);
  return xml;
}

std::optional<XmlCharacter> leadingReference(std::string_view text) {
  for (const auto& [entity, character] : kPredefinedEntities) {
    if (text.starts_with(entity)) return XmlCharacter{char32_t(character), entity.size()};
  }
  if (!text.starts_with("&#")) return std::nullopt;

  const bool hexadecimal = text.starts_with("&#x");
  const char* last = text.data() + text.size();
  std::uint32_t codePoint = 0;
  const auto [end, error] =
      std::from_chars(text.data() + (hexadecimal ? 3 : 2), last, codePoint, hexadecimal ? 16 : 10);
  if (error != std::errc() || end == last || *end != ';' || !isXmlCharacter(codePoint)) {
    return std::nullopt;
  }
  return XmlCharacter{codePoint, static_cast<std::size_t>(end + 1 - text.data())};
}

}  // namespace qv
