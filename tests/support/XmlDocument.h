#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

/// A document as a real XML parser (libxml2) sees it.
class XmlDocument {
 public:
  explicit XmlDocument(std::string_view text);

  bool wellFormed() const { return document_ != nullptr; }

  /// The decoded texts of the nodes that an XPath selects, such as "//solution/status/@type".
  /// Elements are named without their namespace.
  std::vector<std::string> texts(const std::string& xpath) const;

  /// The text of the first such node, or "(none)".
  std::string text(const std::string& xpath) const;

 private:
  std::shared_ptr<void> document_;
};

/// Texts that a writer must escape, or must not change, to be read back as they are.
inline const std::vector<std::string> kHostileTexts = {
    "a & b",
    "<a>",
    "x]]>y",
    "say \"hi\"",
    "it's",
    "both \" and '",
    "tab\tline\nreturn\r\nend",
    "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80",
    "http://solve.example:8080/qv?user=ann&job=7;x=<1>",
    "&amp;",
    "&#65;&lt;&#x3b;",
    " \t\n leading and trailing blanks \t ",
};

/// Texts with bytes that XML cannot carry, which a writer turns into U+FFFD, and what a parser then
/// reads of them.
inline const std::vector<std::pair<std::string, std::string>> kUnwritableTexts = {
    {"caf\xE9 (Latin-1)", "caf\uFFFD (Latin-1)"},
    {std::string("bell\x07 escape\x1B nul\0 del\x7F", 23),
     "bell\uFFFD escape\uFFFD nul\uFFFD del\x7F"},
    {"cut \xC3( \xF0\x9F\x98", "cut \uFFFD( \uFFFD\uFFFD\uFFFD"},
    {"surrogate \xED\xA0\x80 long \xC0\xAF nonchar \xEF\xBF\xBE",
     "surrogate \uFFFD long \uFFFD\uFFFD nonchar \uFFFD"},
    {"]]>\x01]]>\r\n", "]]>\uFFFD]]>\r\n"},
};

}  // namespace qv::test
