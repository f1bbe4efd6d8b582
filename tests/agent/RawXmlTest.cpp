/*
 * Checks how raw XML bytes are read: where the declaration names an encoding, which encoding
 * applies once byte order marks and an outside charset are weighed, decoding into UTF-8, and
 * counting markup. Fixed tables drive the first three tests. For the counts, RandomDocument keeps
 * its own tally while it writes, a real parser confirms that the text is well-formed, and
 * countMarkup must then reach the same tally.
 */
#include "agent/RawXml.h"

#include <random>
#include <tuple>

#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv {
namespace {

std::optional<std::string> declaredIn(std::string_view document) {
  const auto range = declaredEncoding(document);
  if (!range) return std::nullopt;
  return std::string(document.substr(range->at, range->length));
}

TEST(RawXml, FindsTheEncodingOfTheXmlDeclarationAndOfNothingElse) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", "ISO-8859-1"},
      {"<?xml version=\"1.0\"\n encoding = \"UTF-16\" standalone='yes'?><a/>", "UTF-16"},
      {"\xEF\xBB\xBF<?xml version='1.0' encoding='latin1'?><a/>", "latin1"},
      {"<?xml version='1.0'?><a encoding='x'/>", std::nullopt},
      {"<?xml version='1.0' standalone='yes'?>", std::nullopt},
      {"<?xml-stylesheet encoding='x'?><a/>", std::nullopt},
      {"<a/><?xml version='1.0' encoding='x'?>", std::nullopt},
      {" <?xml version='1.0' encoding='x'?>", std::nullopt},
      {"<?xml version='1.0' myencoding='x'?>", std::nullopt},
      {"<?xml version='1.0' encoding='x", std::nullopt},
      {"<?xml", std::nullopt},
  };
  for (const auto& [document, encoding] : cases) {
    EXPECT_EQ(declaredIn(document), encoding) << document;
  }
}

TEST(RawXml, TellsTheEncodingAsAParserDoes) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes, at which a plain C string would end. What the bytes or the
  // declaration show outweighs the charset in the second column; the charset decides when they are
  // silent, and UTF-8 is the last resort. FF FE also begins the UTF-32LE mark, so the zeros after
  // it matter.
  const std::tuple<std::string_view, std::string_view, std::string> cases[] = {
      {"\xFF\xFE<\0"sv, "ISO-8859-1", "UTF-16LE"},
      {"\xFE\xFF\0<"sv, "", "UTF-16BE"},
      {"<\0?\0x\0"sv, "", "UTF-16LE"},
      {"\0<\0?\0x"sv, "", "UTF-16BE"},
      {"\xFF\xFE\0\0<\0\0\0"sv, "", "UTF-32LE"},
      {"\0\0\0<"sv, "", "UTF-32BE"},
      {"\x4C\x6F\xA7\x94"sv, "", "EBCDIC"},
      {"<?xml version='1.0' encoding='ISO-8859-2'?><a/>", "UTF-8", "ISO-8859-2"},
      {"\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><a/>", "latin1", "utf-8"},
      {"<?xml version='1.0'?><a/>", "latin1", "latin1"},
      {"<a/>", "", "UTF-8"},
  };
  for (const auto& [document, charset, encoding] : cases) {
    EXPECT_EQ(encodingOf(document, charset), encoding) << document;
  }
}

TEST(RawXml, DecodesIntoUtf8OrSaysWhyNot) {
  using namespace std::string_view_literals;
  // The literals are split where a hex escape would otherwise take the letter a as a further
  // digit. D83D DE00 is one character, U+1F600, of four bytes in UTF-8. A fault gives the offset
  // where decoding stops: 2 both for a high surrogate without its partner and for an odd last
  // byte.
  const std::tuple<std::string_view, std::string, std::string, std::string> cases[] = {
      {"caf\xE9"sv, "ISO-8859-1", "caf\xC3\xA9", ""},
      {"\xFF\xFE"
       "a\0"
       "\x3D\xD8"
       "\x00\xDE"sv,
       "UTF-16LE",
       "\xEF\xBB\xBF"
       "a\xF0\x9F\x98\x80",
       ""},
      {"\0a\xD8\x3D"sv, "UTF-16BE", "", "its bytes are not characters of UTF-16BE, at byte 2"},
      {"a\0b"sv, "UTF-16LE", "", "its bytes are not characters of UTF-16LE, at byte 2"},
      {"a"sv, "x-none", "", "its encoding x-none is unknown"},
  };
  for (const auto& [document, encoding, text, fault] : cases) {
    const Decoded decoded = decodedToUtf8(document, encoding);
    EXPECT_EQ(decoded.text, text) << encoding;
    EXPECT_EQ(decoded.fault, fault) << encoding;
  }
  // Longer than any first guess of its size.
  std::string wide;
  // E9 becomes the two bytes C3 A9, so 100,000 bytes grow to 200,000.
  for (int k = 0; k < 100'000; ++k) wide += "\xE9";
  EXPECT_EQ(decodedToUtf8(wide, "ISO-8859-1").text.size(), 200'000U);
}

/// Random well-formed documents whose attributes are counted as they are made: between the tags
/// come text, comments, CDATA sections and processing instructions that hold what looks like
/// markup, and values that hold ">", "=" and the other quote.
class RandomDocument {
 public:
  explicit RandomDocument(unsigned seed) : random_(seed) {}

  // To be called once for an object: text_ starts anew, but count_ would go on growing.
  std::string make() {
    text_ = "<?xml version='1.0'?>";
    element(0, 0);
    return text_;
  }
  MarkupCount count() const { return count_; }

 private:
  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  void noise() {
    // These pieces are legal inside an element and add nothing to count_, so a scan that took one
    // for a tag would count too much.
    static const std::string kNoise[] = {
        "x = y &gt; z",
        "<!-- <a b='c' d=e> = -->",
        "<![CDATA[<a b='1' c=\"2\"> = ]]>",
        "<?pi a='1' b=2 ?>",
        "&lt;a b='c'&gt;",
        "\n",
        "<!---->",
        "<![CDATA[]]>",
    };
    for (std::size_t k = below(3); k > 0; --k) text_ += kNoise[below(std::size(kNoise))];
  }

  /// `inScope` namespace declarations stand around the element.
  void element(int depth, std::size_t inScope) {
    static const std::string kValues[] = {"", "=", ">", "a=b", "'", "\"", "x > y = z", "&amp;="};
    text_ += "<e";
    const std::size_t attributes = below(4) == 0 ? below(300) : below(5);
    std::size_t namespaces = 0;
    for (std::size_t k = 0; k < attributes; ++k) {
      const std::string& value = kValues[below(std::size(kValues))];
      // No value holds both quotes, so one of the two can enclose it.
      const char quote = value.find('"') != std::string::npos ? '\'' : '"';
      // Attributes 3, 10, 17 and so on declare namespaces. They count as attributes too, and k
      // keeps the names distinct within the tag.
      if (k % 7 == 3) {
        text_ += " xmlns:p" + std::to_string(k) + "=" + quote + "urn:" + quote;
        ++namespaces;
        continue;
      }
      text_ += std::string(1 + below(2), ' ') + "a" + std::to_string(k) +
               std::string(below(2), ' ') + "=" + std::string(below(2), ' ') + quote + value +
               quote;
    }
    count_.most = std::max(count_.most, attributes);
    count_.total += attributes;
    // Declarations are added up, not distinct prefixes: p3 on an element and again on its child
    // makes two in scope.
    count_.mostInScope = std::max(count_.mostInScope, inScope + namespaces);
    count_.deepest = std::max<std::size_t>(count_.deepest, depth + 1);
    if (below(3) == 0) {
      text_ += "/>";
      return;
    }
    text_ += ">";
    noise();
    for (std::size_t k = depth < 4 ? below(4) : 0; k > 0; --k) {
      element(depth + 1, inScope + namespaces);
      noise();
    }
    text_ += "</e>";
  }

  std::mt19937 random_;
  std::string text_;
  MarkupCount count_;
};

// Not well-formed, but each byte is looked at a bounded number of times: a scan that went back
// over the whole tag at each "=" would not end.
TEST(RawXml, CountsATagOfMillionsOfEqualsSignsInOnePass) {
  // Each equals sign here counts as an attribute: x='1'= holds two, which makes 4,000,000. The tag
  // stays open, so the count must also come out at the end of the text.
  for (const std::string piece : {"=", " = ", "a=", "x='1'="}) {
    std::string tag = "<a ";
    for (int k = 0; k < 2'000'000; ++k) tag += piece;
    EXPECT_EQ(countMarkup(tag).most, piece == "x='1'=" ? 4'000'000U : 2'000'000U) << piece;
  }
}

TEST(RawXml, CountsTheAttributesOfAWellFormedTextAsAParserDoes) {
  for (unsigned seed = 0; seed < 500; ++seed) {
    RandomDocument random(seed);
    const std::string document = random.make();
    // Guards the generator: counts of a text that a parser refuses would prove nothing.
    ASSERT_TRUE(test::XmlDocument(document).wellFormed()) << document;
    const MarkupCount count = countMarkup(document);
    EXPECT_EQ(count.most, random.count().most) << document;
    EXPECT_EQ(count.total, random.count().total) << document;
    EXPECT_EQ(count.mostInScope, random.count().mostInScope) << document;
    EXPECT_EQ(count.deepest, random.count().deepest) << document;
  }
}

}  // namespace
}  // namespace qv
