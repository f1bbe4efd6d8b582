/*
 * Scans the raw bytes of a document for its encoding and its markup, and converts other encodings
 * to UTF-8, without building a tree. The count compares ASCII bytes such as "<", "=" and quotes,
 * so a text in UTF-16, for one, has to pass through the conversion first. The encoding is settled
 * from leading bytes, then the XML declaration, then the caller's charset. Counting is one forward
 * loop that jumps from the end of one piece of markup to the next "<" and keeps a running depth
 * and namespace total.
 */
#include "agent/RawXml.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "common/Text.h"

namespace qv {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::size_t skipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at;
}

/// A piece of markup, from its "<" to one past its last byte (the end of the text when it does
/// not end), and what it does to the elements that are open.
struct Markup {
  std::size_t end = 0;
  enum Kind { other, startTag, emptyTag, endTag } kind = other;
  std::size_t attributes = 0;
  std::size_t namespaces = 0;
};

bool declaresNamespace(std::string_view name) {
  return name == "xmlns" || name.starts_with("xmlns:");
}

// Takes `at` as the index of a "<". The order of the tests matters: a comment or CDATA section
// also starts with "<!", and would end at the first ">" inside it if that test came first.
Markup markupAt(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  const auto past = [&](std::string_view mark, Markup::Kind kind) {
    const std::size_t end = text.find(mark, at + 1);
    return Markup{end == kNone ? text.size() : end + mark.size(), kind};
  };
  if (rest.starts_with("<!--")) return past("-->", Markup::other);
  if (rest.starts_with("<![CDATA[")) return past("]]>", Markup::other);
  if (rest.starts_with("<?")) return past("?>", Markup::other);
  if (rest.starts_with("</")) return past(">", Markup::endTag);
  if (rest.starts_with("<!")) return past(">", Markup::other);
  // A start tag: its values are quoted, and may hold ">" and "=". The name of an attribute runs
  // back from its "=" over white space to the white space, "=" or quote before it, so that no byte
  // is passed over twice.
  Markup tag{text.size(), Markup::startTag};
  // Attributes are counted by their "=" outside quotes. In <a b="x>y" c='='> the quoted ">" and
  // "=" are jumped over, which gives two attributes and the end at the last ">".
  for (std::size_t k = at + 1; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '>') {
      tag.end = k + 1;
      // A value that ends in a slash does not match here, since its closing quote stands before
      // the ">".
      if (text[k - 1] == '/') tag.kind = Markup::emptyTag;
      return tag;
    }
    if (c == '=') {
      ++tag.attributes;
      std::size_t nameEnd = k;
      while (nameEnd > at && isSpace(text[nameEnd - 1])) --nameEnd;
      std::size_t nameStart = nameEnd;
      while (nameStart > at && !isSpace(text[nameStart - 1]) && text[nameStart - 1] != '=' &&
             text[nameStart - 1] != '"' && text[nameStart - 1] != '\'') {
        --nameStart;
      }
      if (declaresNamespace(text.substr(nameStart, nameEnd - nameStart))) ++tag.namespaces;
    }
    if (c == '"' || c == '\'') {
      k = text.find(c, k + 1);
      // With no closing quote the tag keeps the end of the text as its end, which also ends the
      // caller's loop.
      if (k == kNone) return tag;
    }
  }
  return tag;
}

}  // namespace

std::optional<TextRange> declaredEncoding(std::string_view document) {
  const std::size_t start = document.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  const std::string_view text = document.substr(start);
  if (!text.starts_with("<?xml") || text.size() < 6 || !isSpace(text[5])) return std::nullopt;
  // Cut at "?>" so that the word "encoding" in the content is not taken for the declaration's.
  const std::string_view declaration = text.substr(0, text.find("?>"));
  constexpr std::string_view kName = "encoding";
  for (std::size_t at = declaration.find(kName); at != kNone;
       at = declaration.find(kName, at + 1)) {
    // Index at - 1 exists, because the declaration begins with "<?xml" and a match lies behind it.
    if (!isSpace(declaration[at - 1])) continue;
    std::size_t k = skipSpace(declaration, at + kName.size());
    if (k >= declaration.size() || declaration[k] != '=') continue;
    k = skipSpace(declaration, k + 1);
    if (k >= declaration.size() || (declaration[k] != '"' && declaration[k] != '\'')) continue;
    const std::size_t end = declaration.find(declaration[k], k + 1);
    if (end == kNone) return std::nullopt;
    // The range counts from the start of the document, mark included, so a caller can replace it
    // in place. In <?xml version="1.0" encoding="latin1"?> it is at 30 with length 6, or at 33
    // after a UTF-8 mark.
    return TextRange{start + k + 1, end - k - 1};
  }
  return std::nullopt;
}

std::string encodingOf(std::string_view document, std::string_view charset) {
  using namespace std::string_view_literals;
  // As a parser tells them apart; a mark of UTF-32 begins as one of UTF-16 does.
  static constexpr std::pair<std::string_view, std::string_view> kMarks[] = {
      {"\0\0\xFE\xFF"sv, "UTF-32BE"},   {"\xFF\xFE\0\0"sv, "UTF-32LE"},
      {"\0\0\0<"sv, "UTF-32BE"},        {"<\0\0\0"sv, "UTF-32LE"},
      {"\xFE\xFF"sv, "UTF-16BE"},       {"\xFF\xFE"sv, "UTF-16LE"},
      {"\0<\0?"sv, "UTF-16BE"},         {"<\0?\0"sv, "UTF-16LE"},
      {"\x4C\x6F\xA7\x94"sv, "EBCDIC"},
  };
  // The first match wins, so the UTF-32LE mark has to stay ahead of the UTF-16LE mark that it
  // begins with.
  for (const auto& [mark, encoding] : kMarks) {
    if (document.starts_with(mark)) return std::string(encoding);
  }
  if (const auto declared = declaredEncoding(document)) {
    return std::string(document.substr(declared->at, declared->length));
  }
  return charset.empty() ? "UTF-8" : std::string(charset);
}

bool isUtf8(std::string_view encoding) {
  const std::string name = toLower(std::string(encoding));
  return name == "utf-8" || name == "utf8";
}

Decoded decodedToUtf8(std::string_view document, const std::string& encoding) {
  const iconv_t converter = ::iconv_open("UTF-8", encoding.c_str());
  // iconv_open fails with (iconv_t) -1, which is all ones.
  if (reinterpret_cast<std::uintptr_t>(converter) == ~std::uintptr_t{0}) {
    return {"", "its encoding " + encoding + " is unknown"};
  }
  // Closes the converter on every return below. It is made after the failure test because all ones
  // is not null and would be passed to iconv_close.
  const std::unique_ptr<void, int (*)(iconv_t)> closing(converter, ::iconv_close);
  Decoded decoded;
  // UTF-8 may need more bytes than the source. The extra 64 also keep the buffer from being empty,
  // so that growth by half always adds room.
  decoded.text.resize(document.size() + 64);
  char* in = const_cast<char*>(document.data());
  std::size_t inLeft = document.size();
  std::size_t done = 0;
  while (inLeft > 0) {
    // Taken anew each round, since resize may move the buffer; `in`, `inLeft` and `done` carry the
    // progress over.
    char* out = decoded.text.data() + done;
    std::size_t outLeft = decoded.text.size() - done;
    const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    done = decoded.text.size() - outLeft;
    if (result != static_cast<std::size_t>(-1)) break;
    // E2BIG only means that the output is full. Other errors, a character cut off at the end among
    // them, refuse the document; with 10 bytes and 3 left, the message says byte 7.
    if (errno != E2BIG) {
      return {"", "its bytes are not characters of " + encoding + ", at byte " +
                      std::to_string(document.size() - inLeft)};
    }
    decoded.text.resize(decoded.text.size() + decoded.text.size() / 2);
  }
  decoded.text.resize(done);
  return decoded;
}

MarkupCount countMarkup(std::string_view text) {
  MarkupCount count;
  // The open elements that declare namespaces, by depth, and how many each declares.
  std::vector<std::pair<std::size_t, std::size_t>> declaring;
  std::size_t depth = 0;
  std::size_t inScope = 0;
  for (std::size_t at = text.find('<'); at != kNone; at = text.find('<', at)) {
    const Markup markup = markupAt(text, at);
    at = markup.end;
    count.most = std::max(count.most, markup.attributes);
    count.total += markup.attributes;
    // Measured before the tag is opened, so that an empty tag's declarations count too, though
    // they never join `inScope`. In <a xmlns="u"><b xmlns:p="v"/></a> the most in scope is 2,
    // while `most` is 1 and `total` 2.
    count.mostInScope = std::max(count.mostInScope, inScope + markup.namespaces);
    if (markup.kind != Markup::other && markup.kind != Markup::endTag) {
      count.deepest = std::max(count.deepest, depth + 1);
    }
    if (markup.kind == Markup::startTag) {
      ++depth;
      if (markup.namespaces > 0) {
        declaring.emplace_back(depth, markup.namespaces);
        inScope += markup.namespaces;
      }
    } else if (markup.kind == Markup::endTag && depth > 0) {
      // Elements without declarations have no entry, so the last one is removed only when its own
      // depth closes.
      if (!declaring.empty() && declaring.back().first == depth) {
        inScope -= declaring.back().second;
        declaring.pop_back();
      }
      --depth;
    }
  }
  return count;
}

}  // namespace qv
