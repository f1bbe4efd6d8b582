/*
 * Feeds whole instance documents to the reader and compares what comes back with expected text,
 * numbers and messages. Instances are mostly judged through dump, which turns one into lines of
 * text, while fields that do not show there are read directly. Some results also go through
 * expectRoundTrip, and the last test takes its expected texts from a separate XML parser. The
 * reader is a named local in every test, so it is still alive when the checks use the instance
 * pointer it returned.
 */
#include "instance_io/QViLReader.h"

#include "Fixtures.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv {
namespace {

using test::documentOf;
using test::dump;
using test::repeated;
using testing::ElementsAre;

TEST(QViLReader, ReadsEveryElement) {
  QViLReader reader;
  const QVInstance& instance = *reader.readQViL(test::kFullDocument);
  EXPECT_EQ(instance.instanceHeader->name, "two\nlines");
  EXPECT_EQ(instance.instanceHeader->description, "a & <b>");
  // Repeated elements come out expanded, so a variable or objective with a multiplicity of 2 fills
  // two equal lines. Four variables need five starts: 0 3 4 6 6 gives column 0 three values,
  // column 1 one, column 2 two and column 3 none, which adds up to the six row indices and six
  // values that follow.
  EXPECT_EQ(dump(instance),
            "var [ x ] C -INF INF\n"
            "var [a\"b] B 0 1\n"
            "var [a\"b] B 0 1\n"
            "var [] B 0 INF\n"
            "obj [o] max -2.5 x3 .1 x0 0\n"
            "obj [o] max -2.5 x3 .1 x0 0\n"
            "obj [] min 0\n"
            "con [] 7 0 NaN\n"
            "con [] 0 -INF INF\n"
            "con [] 0 -INF INF\n"
            "start 0 3 4 6 6\n"
            "rowIdx 2 1 0 1 0 2\n"
            "value 9 1 1.5 2 -4 1.e-300\n"
            "qTerm -3 0 3 12345678901\n"
            "qTerm 2 1 1 0\n"
            "nl -1 sum ( plus ( E PI ) minus ( 0 -1.5e2 #a b ) times ( 1x1 2x3 ( 1x0 ) ) "
            "divide ( negate ( E ) square ( PI ) ) power ( sqrt ( E ) sqrt ( PI ) ) "
            "product ( ln ( exp ( sin ( cos ( erf ( -INF ) ) ) ) ) ) )\n"
            "nl 0 if ( abs ( E ) max ( E PI ) min ( allDiff ( E ) ) )\n"
            "nl 0 .25\n");
  // The dump does not show weights. Objective 1 is the second copy of a repeated element, so its 3
  // proves that the copy gets the weight as well.
  EXPECT_EQ(instance.instanceData.objectives->obj[1]->weight, 3);
  EXPECT_EQ(instance.instanceData.objectives->obj[2]->weight, 1);

  // Of the three trees, just the second one, with if, abs, max, min and allDiff, must be flagged.
  std::vector<bool> mustRetape;
  for (const Nl& nl : instance.instanceData.nonlinearExpressions->nl) {
    mustRetape.push_back(nl.expressionTree->mustRetape);
  }
  EXPECT_THAT(mustRetape, ElementsAre(false, true, false));
}

TEST(QViLReader, ReadsStages) {
  QViLReader reader;
  const auto& stages = reader.readQViL(test::kFullDocument)->instanceData.timeDomain->stages->stage;
  std::string text;
  // Writes the stored count beside the indices found in the list, so a count that disagrees with
  // its list shows up in the text. A count of 2 with members 3 and 0 gives " | 2: 3 0", and an
  // empty list gives " | 0:".
  const auto put = [&](int count, const std::vector<TimeDomainStageMember>& members) {
    text += makeStringFromInt(" | ", count) + ":";
    for (const auto& member : members) text += makeStringFromInt(" ", member.idx);
  };
  for (const TimeDomainStage& stage : stages) {
    text += "[" + stage.name + "]";
    put(stage.variables->numberOfVariables, stage.variables->var);
    put(stage.constraints->numberOfConstraints, stage.constraints->con);
    put(stage.objectives->numberOfObjectives, stage.objectives->obj);
  }
  EXPECT_EQ(text, "[a b] | 2: 3 0 | 3: 0 1 2 | 2: -2 -3[] | 2: 1 2 | 0: | 3: -1 -2 -3");
}

TEST(QViLReader, AcceptsAnIntervalWithoutKeepingItsValues) {
  QViLReader reader;
  const QVInstance* instance = nullptr;
  // The lambda's outcome is the captured output, so the instance has to leave it through the outer
  // variable.
  EXPECT_EQ(test::outputOf([&] {
              instance = reader.readQViL(
                  documentOf("<timeDomain><interval start='1.0' horizon='2.'/></timeDomain>"));
            }),
            "Interval not yet supported.\n\n");
  // The document gives a horizon of 2, yet the interval object exists with its horizon still at 0.
  EXPECT_EQ(instance->instanceData.timeDomain->interval->horizon, 0);
}

TEST(QViLReader, ReadsEmptyFormsOneAfterAnother) {
  QViLReader reader;
  // The full document goes first through the same reader, so anything it left behind would appear
  // in the dumps below, which must all be empty.
  reader.readQViL(test::kFullDocument);
  for (const std::string& text : {
           std::string("<qvil><instanceHeader/><instanceData/></qvil>\n<!-- end -->"),
           documentOf(""),
           documentOf("<variables numberOfVariables='0'/><objectives numberOfObjectives='0'> "
                      "</objectives ><constraints numberOfConstraints='0'></constraints>"
                      "<nonlinearExpressions numberOfNonlinearExpressions='0'>"
                      "</nonlinearExpressions><timeDomain/>"),
       }) {
    EXPECT_EQ(dump(*reader.readQViL(text)), "") << text;
  }
}

TEST(QViLReader, ReadsARowMajorMatrixAndPrintsBinaryValues) {
  QViLReader reader;
  const QVInstance* instance = nullptr;
  // One constraint makes a row-major matrix with two starts, 0 and 2. The column indices begin at
  // 2 and go down by 2 for two entries, giving 2 and 0.
  const std::string text = documentOf(R"(
    <variables numberOfVariables="3"><var mult="3"/></variables>
    <constraints numberOfConstraints="1"><con/></constraints>
    <linearConstraintCoefficients numberOfValues="2">
      <start><base64BinaryData sizeOf="4">AAAAAAIAAAA=</base64BinaryData></start>
      <colIdx><el mult="2" incr="-2">2</el></colIdx>
      <value><base64BinaryData sizeOf="8">AAAAAAAA+D8AAAAAAAAAwA==</base64BinaryData></value>
    </linearConstraintCoefficients>)");
  // Reading prints the binary numbers of the value element, one to a line; the binary starts do
  // not appear in the output.
  EXPECT_EQ(test::outputOf([&] { instance = reader.readQViL(text); }), "1.5\n-2\n");
  EXPECT_THAT(dump(*instance), testing::EndsWith("start 0 2\ncolIdx 2 0\nvalue 1.5 -2\n"));
  test::expectRoundTrip(*instance);
}

TEST(QViLReader, CopesWithDeepAndWideExpressionsAndHugeTokens) {
  constexpr int kMany = 100000;
  // The filler "- " puts a blank after each hyphen, because a comment that holds two hyphens in a
  // row is refused. The sum gets 100000 numbers side by side and then 100000 plus elements nested
  // in each other, so both width and depth are stretched. The closing tags are left off so that
  // the last check can reuse this text as a broken document.
  const std::string start =
      "<objectives><obj/></objectives><nonlinearExpressions" + repeated(" ", kMany) +
      "numberOfNonlinearExpressions='1'><!--" + repeated("- ", kMany) + "--><nl idx='-1'><sum>" +
      repeated("<number value='1'/>", kMany) + repeated("<plus><number value='2'/>", kMany) +
      "<number value='3." + repeated("0", kMany) + "'/>";
  QViLReader reader;
  QVInstance& instance = *reader.readQViL(
      documentOf(start + repeated("</plus>", kMany) + "</sum></nl></nonlinearExpressions>"));
  // The flat numbers add 100000 * 1, each plus level adds 2, and the innermost level holds the
  // final 3, so the sum is 300003. No variable occurs, which is why an empty list of values is
  // enough.
  EXPECT_EQ(
      instance.instanceData.nonlinearExpressions->nl[0].expressionTree->calculateFunction({}, true),
      3 * kMany + 3);
  test::expectRoundTrip(instance);

  // Under the sanitizers this shows that the parser's grown stack and the loose nodes are freed.
  EXPECT_THAT(test::errorOf([&] { reader.readQViL(documentOf(start)); }),
              testing::HasSubstr("unexpected INSTANCEDATAEND, expecting PLUSEND"));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

/// A document whose header name, variable name and stage name stand as given.
std::string withTexts(const std::string& prolog, const std::string& content,
                      const std::string& value) {
  // The texts go in as they are, without escaping. The value stands between single quotes, so a
  // caller must not put a bare single quote in it.
  return prolog + "<qvil><instanceHeader><name>" + content +
         "</name></instanceHeader><instanceData><variables numberOfVariables='1'><var name='" +
         value +
         "'/></variables><objectives numberOfObjectives='0'/>"
         "<timeDomain><stages numberOfStages='1'><stage name='" +
         value +
         "'><variables numberOfVariables='1' startIdx='0'/></stage></stages></timeDomain>"
         "</instanceData></qvil>";
}

TEST(QViLReader, ReadsTextsAsAnXmlParserDoesOrRefusesThemByName) {
  // Accepted cases carry no expected text, since the XML parser provides it. For example, two
  // CDATA sections holding "]]" and ">" must join to "]]>", and a bare line break in an attribute
  // becomes a blank while one written as a character reference stays.
  const struct {
    std::string prolog, content, value;
    std::string refusal;  ///< What the message names when the reader refuses the document.
  } cases[] = {
      {"", "a<![CDATA[<b>&amp;\r\n]]>c", "a", ""},
      {"", "<![CDATA[]]]]><![CDATA[>]]>", "a", ""},
      {"", "a<!-- <b> -->b<?pi x?>c", "a", ""},
      {"", "\r\n\ta\r\rb\r\n", "\ta\r\nb\rc\n", ""},
      {"", "&#13;&#10;&#9;", "&#13;&#10;&#9; ", ""},
      {"", "a", "x&lt;&amp;y", ""},
      {"", "a<!-- x -- y -->b", "a", "comment holds \"--\""},
      {"", "a<!-- x", "a", "comment is not closed"},
      {"", "a<![CDATA[x", "a", "CDATA section is not closed"},
      {"", "a<b/>c", "a", "<name> may hold text"},
      {"", "a", "a<!-- x -->b", "\"<\""},
      {"", "a", "<![CDATA[x]]>", "\"<\""},
      {"<?xml version='1.0' encoding='UTF-8'?>\n<!-- first -->\n<?pi?>", "a", "a", ""},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding = \"utf-8\" ?>", "a", "a", ""},
      {"<?xml version='1.0' encoding='ISO-8859-1'?>", "caf\xE9", "a", "encoding ISO-8859-1"},
      {"<!DOCTYPE qvil [<!ENTITY e 'x'>]>", "&e;", "a", "DOCTYPE"},
  };
  for (const auto& c : cases) {
    const std::string document = withTexts(c.prolog, c.content, c.value);
    QViLReader reader;
    // Some refused documents are well-formed XML, such as the one with a DOCTYPE, so they are not
    // compared with the parser.
    if (!c.refusal.empty()) {
      EXPECT_THAT(test::errorOf([&] { reader.readQViL(document); }), testing::HasSubstr(c.refusal))
          << document;
      continue;
    }
    const test::XmlDocument parsed(document);
    ASSERT_TRUE(parsed.wellFormed()) << document;
    const QVInstance* read = nullptr;
    EXPECT_EQ(test::errorOf([&] { read = reader.readQViL(document); }), "(no error)") << document;
    // After an error the pointer is still null; skipping the case lets the remaining ones run.
    if (!read) continue;
    const QVInstance& instance = *read;
    EXPECT_EQ(instance.instanceHeader->name, parsed.text("//name")) << document;
    EXPECT_EQ(instance.instanceData.variables->var[0]->name, parsed.text("//var/@name"))
        << document;
    EXPECT_EQ(instance.instanceData.timeDomain->stages->stage[0].name, parsed.text("//stage/@name"))
        << document;
  }
}

}  // namespace
}  // namespace qv
