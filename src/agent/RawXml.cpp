#include "agent/RawXml.h"

#include <algorithm>

#include "common/Text.h"

namespace qv {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::size_t skipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at;
}

/// Where the markup that begins at `at` (with "<") ends, one past its last byte; the end of the
/// text when it does not end. Counts the attributes of a start tag.
std::size_t markupEnd(std::string_view text, std::size_t at, std::size_t& attributes) {
  const std::string_view rest = text.substr(at);
  const auto past = [&](std::string_view mark) {
    const std::size_t end = text.find(mark, at + 1);
    return end == kNone ? text.size() : end + mark.size();
  };
  if (rest.starts_with("<!--")) return past("-->");
  if (rest.starts_with("<![CDATA[")) return past("]]>");
  if (rest.starts_with("<?")) return past("?>");
  if (rest.starts_with("</") || rest.starts_with("<!")) return past(">");
  // A start tag: its values are quoted, and may hold ">" and "=".
  for (std::size_t k = at + 1; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '>') return k + 1;
    if (c == '=') ++attributes;
    if (c == '"' || c == '\'') {
      k = text.find(c, k + 1);
      if (k == kNone) return text.size();
    }
  }
  return text.size();
}

}  // namespace

std::optional<TextRange> declaredEncoding(std::string_view document) {
  const std::size_t start = document.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  const std::string_view text = document.substr(start);
  if (!text.starts_with("<?xml") || text.size() < 6 || !isSpace(text[5])) return std::nullopt;
  const std::string_view declaration = text.substr(0, text.find("?>"));
  constexpr std::string_view kName = "encoding";
  for (std::size_t at = declaration.find(kName); at != kNone;
       at = declaration.find(kName, at + 1)) {
    if (!isSpace(declaration[at - 1])) continue;
    std::size_t k = skipSpace(declaration, at + kName.size());
    if (k >= declaration.size() || declaration[k] != '=') continue;
    k = skipSpace(declaration, k + 1);
    if (k >= declaration.size() || (declaration[k] != '"' && declaration[k] != '\'')) continue;
    const std::size_t end = declaration.find(declaration[k], k + 1);
    if (end == kNone) return std::nullopt;
    return TextRange{start + k + 1, end - k - 1};
  }
  return std::nullopt;
}

bool hasByteOrderMark(std::string_view document) {
  return std::ranges::any_of(
      std::initializer_list<std::string_view>{kUtf8Mark, std::string_view("\xFE\xFF", 2),
                                              std::string_view("\xFF\xFE", 2),
                                              std::string_view("\0\0\xFE\xFF", 4)},
      [&](std::string_view mark) { return document.starts_with(mark); });
}

AttributeCount countAttributes(std::string_view text) {
  AttributeCount count;
  for (std::size_t at = text.find('<'); at != kNone; at = text.find('<', at)) {
    std::size_t attributes = 0;
    at = markupEnd(text, at, attributes);
    count.most = std::max(count.most, attributes);
    count.total += attributes;
  }
  return count;
}

}  // namespace qv
