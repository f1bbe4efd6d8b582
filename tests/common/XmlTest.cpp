/*
 * Checks the text that the XML writers produce, partly against exact strings and partly by giving
 * random documents to a parser. Escaping depends on the place, since content and attribute values
 * lose different characters when parsed. The later tests cover the compact form of vectors, the
 * parts that are left out when absent or empty, and the version banner.
 */
#include <random>

#include "common/GeneralWriters.h"
#include "common/Version.h"
#include "common/XmlWriter.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv {
namespace {

TEST(XmlText, AnAttributeValueCannotEndItself) {
  EXPECT_EQ(writeStringData("a<&'"), R"("a&lt;&amp;'")");
  // Single quotes enclose a text that has a double quote but no single one. With both kinds
  // present, double quotes enclose it and the inner ones become references.
  EXPECT_EQ(writeStringData(R"(a"b)"), R"('a"b')");
  EXPECT_EQ(writeStringData(R"(a"b'c)"), R"("a&quot;b'c")");

  OtherOptionEnumeration enumeration;
  EXPECT_EQ(writeOtherOptionEnumeration(enumeration, true, false),
            R"(<enumeration numberOfEl="0" ></enumeration>)");
  enumeration.setOtherOptionEnumeration("\"", "<", std::vector{4});
  EXPECT_EQ(writeOtherOptionEnumeration(enumeration, true, false),
            "<enumeration numberOfEl=\"1\" value=\"&quot;\" description=\"&lt;\" ><el>4</el>\n"
            "</enumeration>");
}

TEST(XmlText, EscapingChangesOnlyWhatAParserWouldReadOtherwise) {
  // A > needs escaping only in content after ]], where XML forbids it. Tabs and line breaks in an
  // attribute would be read back as blanks, so they become references. In content, white space at
  // the very start does, while a later tab or line feed stays. Each byte of a broken sequence
  // gives one replacement character, and a complete but forbidden character such as U+FFFE gives
  // one in all.
  const struct {
    std::string text, content, attribute;
  } cases[] = {
      {"plain é€😀 ' > ]>", "plain é€😀 ' > ]>", "\"plain é€😀 ' > ]>\""},
      {"&amp;&#65;", "&amp;amp;&amp;#65;", "\"&amp;amp;&amp;#65;\""},
      {"<a>]]>", "&lt;a>]]&gt;", "\"&lt;a>]]&gt;\""},
      {"\"'", "\"'", "\"&quot;'\""},
      {"\t\n\r", "&#9;&#10;&#13;", "\"&#9;&#10;&#13;\""},
      {" a\tb\n ", "&#32;a\tb\n ", "\" a&#9;b&#10; \""},
      {"\x01|\xC0\xAF|\xEF\xBF\xBE|\xE2\x82", "�|��|�|��", "\"�|��|�|��\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XmlWriter().content(c.text).take(), c.content);
    EXPECT_EQ(XmlWriter().doubleQuotedAttribute("a", c.text).take(), " a=" + c.attribute);
  }
}

TEST(XmlText, ReferencesAreDecodedAndAStrayAmpersandStandsForItself) {
  // Decoding makes a single pass, so &amp;amp; yields &amp; and not &. A reference that is
  // unknown, names a character XML does not allow, or lacks its digits or semicolon is kept as
  // written.
  const std::pair<std::string, std::string> cases[] = {
      {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
      {"&amp;amp;", "&amp;"},
      {"a&#65;&#x41;&#233;&#x20AC;&#128512;b", "aAAé€😀b"},
      {"& &nbsp; &#0; &#xD800; &#65 &#x; &#X41; &", "& &nbsp; &#0; &#xD800; &#65 &#x; &#X41; &"},
      {"", ""},
  };
  for (const auto& [written, text] : cases) EXPECT_EQ(decodedXmlText(written), text) << written;
}

TEST(XmlText, ARealParserReadsBackWhatWasWritten) {
  // The first 17 pieces are valid text, and new valid ones must go before the rest. The others are
  // broken alone but can join into forbidden sequences, such as ED A0 90, a surrogate. The NUL is
  // given as a character because a plain literal would be empty.
  const std::vector<std::string> pieces = {
      "<", ">",  "&",  "#",  "x",    ";",    "]]",   "\"",   "'",    "amp",  "1",    "é",   "😀",
      " ", "\t", "\n", "\r", "\x01", "\xED", "\xA0", "\xF4", "\x90", "\xBF", "\xEF", {'\0'}};
  const std::size_t kValidPieces = 17;
  std::mt19937 random(1);
  for (int trial = 0; trial < 20000; ++trial) {
    std::string text;
    bool valid = true;
    for (int k = 0; k < 6; ++k) {
      const std::size_t piece = random() % pieces.size();
      text += pieces[piece];
      valid = valid && piece < kValidPieces;
    }
    XmlWriter xml;
    xml.raw(kXmlDeclaration).stylesheet("QVrL").startRoot("QVrL");
    xml.open("a").attribute("b", text).close().content(text).end("a").end("qvrl");
    const std::string written = xml.take();
    const test::XmlDocument document(written);
    ASSERT_TRUE(document.wellFormed()) << testing::PrintToString(text);
    // Bad bytes are replaced in writing, so such a text cannot come back unchanged; the document
    // only has to be well formed.
    if (!valid) continue;
    ASSERT_EQ(document.text("//a/@b"), text) << testing::PrintToString(written);
    ASSERT_EQ(document.text("//a"), text) << testing::PrintToString(written);
    ASSERT_EQ(decodedXmlText(XmlWriter().content(text).take()), text);
  }
}

TEST(GeneralWriters, VectorsAreWrittenInRuns) {
  constexpr int kMin = -QVINT_MAX - 1;
  // mult counts the elements of a run and incr is the step between them. Two equal elements make a
  // run, but 7, 9 stay single. QVINT_MAX followed by the smallest int is no step of 1, so the
  // difference must not wrap around.
  const std::pair<Array<int>, std::string> cases[] = {
      {{5, 5, 5, 6}, R"(<el mult="3">5</el><el>6</el>)"},
      {{0, 2, 4, 4, 4}, R"(<el mult="3" incr="2">0</el><el mult="2">4</el>)"},
      {{7, 9, 10}, "<el>7</el><el>9</el><el>10</el>"},
      {{QVINT_MAX - 1, QVINT_MAX, kMin},
       "<el>2147483646</el><el>2147483647</el><el>-2147483648</el>"},
      {{kMin, -1, QVINT_MAX - 1}, R"(<el mult="3" incr="2147483647">-2147483648</el>)"},
  };
  for (const auto& [elements, text] : cases) {
    EXPECT_EQ(writeIntVectorData(IntVector(elements), false, false), text);
  }
  IntVector declaredTwo({4, 4, 4});
  // The declared count, not the three stored elements, limits both forms: the Base64 text holds
  // eight bytes, two ints.
  declaredTwo.numberOfEl = 2;
  EXPECT_EQ(writeIntVectorData(declaredTwo, false, false), R"(<el mult="2">4</el>)");
  EXPECT_EQ(writeIntVectorData(declaredTwo, false, true),
            R"(<base64BinaryData sizeOf="4">BAAAAAQAAAA=</base64BinaryData>)");
  // NaN is not equal to itself, so the two are never joined in a run.
  EXPECT_EQ(writeDblVectorData(DoubleVector({2, 2, QVNaN(), QVNaN()}), false, false),
            R"(<el mult="2">2</el><el>NaN</el><el>NaN</el>)");
  EXPECT_EQ(writeDblVectorData(DoubleVector({1.0}), true, true),
            "<base64BinaryData sizeOf=\"8\">AAAAAAAA8D8=</base64BinaryData>\n");
}

TEST(GeneralWriters, OnlyPresentListsAndNonEmptyTextsAreWritten) {
  BasisStatus status;
  status.addIdx(BasisStatusCode::isFree, 1);
  // A list that is present but empty is still written, with a count of 0, unlike the lists never
  // set.
  status.setIntVector(BasisStatusCode::basic, {});
  EXPECT_EQ(writeBasisStatus(status, true, true),
            "<basic numberOfEl=\"0\">\n</basic>\n<isFree numberOfEl=\"1\">\n"
            "<base64BinaryData sizeOf=\"4\">AQAAAA==</base64BinaryData>\n</isFree>\n");

  GeneralFileHeader header;
  header.setHeader("n", "", "", "", "a<b");
  EXPECT_EQ(writeGeneralFileHeader(header, true), "<name>n</name>\n<licence>a&lt;b</licence>\n");
}

TEST(Version, TheBannerHasNineLines) {
  // The pattern must match the whole banner. The build date has a month of three characters, a day
  // of two and a year of four.
  EXPECT_THAT(QVgetVersionInfo(),
              testing::MatchesRegex("\n\nQuorvane Solver\n[^\n]+\n[^\n]+\nQV Version: 2.4.2\n"
                                    "Build Date: ... .. ....\nSVN Version: 4402\n\n"));
}

}  // namespace
}  // namespace qv
