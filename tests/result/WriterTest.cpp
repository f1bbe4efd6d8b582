/*
 * Checks what the result writer and the error result produce, as exact text where layout counts
 * and through an XML parser where structure or content counts. The results come from fullResult or
 * from a few setters. documentAround supplies the fixed frame, so an expected text needs only the
 * sections inside the root element.
 */
#include "FullResult.h"
#include "common/FileUtil.h"
#include "common/Numbers.h"
#include "common/Settings.h"
#include "result/ErrorResult.h"
#include "result/QVrLWriter.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv {
namespace {

using namespace test;
using testing::HasSubstr;

// The three blanks before xmlns:xsi and the one before the closing bracket belong to the exact
// text, so tidying them would make the comparisons fail.
std::string documentAround(const std::string& sections) {
  const std::string space(settings::kNamespace);
  return R"(<?xml version="1.0" encoding="UTF-8"?><?xml-stylesheet type="text/xsl" href=")" +
         std::string(settings::kStylesheetBase) + "QVrL.xslt\"?>\n<qvrl xmlns=\"" + space +
         R"("   xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation=")" +
         space + " " + std::string(settings::kSchemaBase) + "2.0/QVrL.xsd\" >\n" + sections +
         "</qvrl>\n";
}

TEST(QVrLWriter, AFullResultHasItsExactText) {
  const std::string sections = FileUtil::getFileAsString(sourcePath("tests/result/FullResult.txt"));
  EXPECT_EQ(qvrlOf(fullResult()), documentAround(sections));
}

TEST(QVrLWriter, PartsWithNothingSetAreLeftOut) {
  EXPECT_EQ(QVrLWriter().writeQVrL(nullptr), "");
  QVResult result;
  result.setResultHeader("", "", "", "", "");
  result.setNumberOfOtherGeneralResults(0);
  result.setSystemInformation("");
  // Calling a setter is not enough to get an element: a negative job count and the status
  // "finished" leave no trace in the document.
  result.setCurrentJobCount(-5);
  result.setJobStatus("finished");
  EXPECT_EQ(qvrlOf(result), documentAround(""));
}

TEST(QVrLWriter, EmptyRecordsAndListsAreWritten) {
  QVResult result;
  result.setGeneralStatusDescription("");
  // NaN is written like a number, and so is the -1 of the used memory below. Neither counts as
  // nothing set.
  result.setServiceUtilization(QVNaN());
  result.setNumberOfTimes(0);
  result.setUsedMemoryValue(-1);
  result.setConstraintNumber(0);
  result.setSolutionNumber(1);
  result.setSolutionStatusDescription(0, "");
  result.setNumberOfVarValues(0, 0);
  result.setNumberOfOtherObjectiveResults(0, 1);
  result.setNumberOfOtherSolutionResults(0, 0);
  EXPECT_EQ(qvrlOf(result), documentAround(R"(<general>
<generalStatus>
</generalStatus>
</general>
<service>
<serviceUtilization>NaN</serviceUtilization>
</service>
<job>
<timingInformation numberOfTimes="0">
</timingInformation>
<usedMemory unit="byte">-1</usedMemory>
</job>
<optimization numberOfSolutions="1" numberOfConstraints="0">
<solution targetObjectiveIdx="-1">
<status>
</status>
<variables >
<values numberOfVar="0">
</values>
</variables>
<objectives numberOfOtherObjectiveResults="1">
<other>
</other>
</objectives>
<otherSolutionResults numberOfOtherSolutionResults="0">
</otherSolutionResults>
</solution>
</optimization>
)"));
}

TEST(QVrLWriter, AListStatesItsCountAndShowsWhatExists) {
  QVResult result = fullResult();
  // Emptying a place does not touch the count, so the document states two solutions and shows one.
  // The same holds for the values: 3 stated, with indexes 0 and 2 shown.
  result.optimization->solution[1].reset();
  result.optimization->solution[0]->variables->values->var[1].reset();
  // A count above the number of entries must not make the writer read past the end of the list.
  result.optimization->otherSolverOutput->numberOfSolverOutputs = 9;
  // A count below the number of entries hides the rest, so one of the two times is written.
  result.setTimeNumber(1);
  result.setOtherVariableResultNumberOfEnumerations(0, 0, 3);

  const XmlDocument document(qvrlOf(result));
  EXPECT_EQ(document.text("//@numberOfSolutions"), "2");
  EXPECT_EQ(document.texts("//solution").size(), 1);
  EXPECT_EQ(document.text("//values/@numberOfVar"), "3");
  EXPECT_THAT(document.texts("//values/var/@idx"), testing::ElementsAre("0", "2"));
  EXPECT_EQ(document.texts("//solverOutput").size(), 1);
  EXPECT_EQ(document.texts("//time").size(), 1);
  EXPECT_EQ(document.texts("//variables/other[1]/*").size(), 1) << "entries hide enumerations";
}

TEST(QVrLWriter, TheFlagsReachTheIndexLists) {
  const QVResult result = fullResult();
  // The flags are set one at a time, and the other keeps its default. With whiteSpace, a line
  // break follows the el elements.
  EXPECT_THAT(QVrLWriter{.whiteSpace = true}.writeQVrL(&result),
              testing::AllOf(HasSubstr("<el>-2</el>\n</isFree>\n"), HasSubstr("<el>2</el>\n")));
  const XmlDocument encoded(QVrLWriter{.writeBase64 = true}.writeQVrL(&result));
  EXPECT_EQ(encoded.text("//isFree/base64BinaryData"), "/v///w==");
  EXPECT_EQ(encoded.texts("//enumeration/base64BinaryData").size(), 3);
}

TEST(QVrLWriter, NoTextBreaksOrForgesMarkup) {
  const auto countNodes = [](const XmlDocument& document) {
    return document.texts("//*|//@*").size();
  };
  // The number of elements and attributes in a harmless document is the measure: a text that got
  // out of its place as markup would change it.
  const std::size_t nodes = countNodes(XmlDocument(qvrlOf(fullResult())));
  // The first text is put into the result, the second is what a parser must read back.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"</instanceName><forged/>", "</instanceName><forged/>"},
      {R"(" forged="1)", R"(" forged="1)"},
      {R"(' forged='1" b="2)", R"(' forged='1" b="2)"},
      {"a & b ]]> <!-- &nbsp;", "a & b ]]> <!-- &nbsp;"},
  };
  cases.insert(cases.end(), kUnwritableTexts.begin(), kUnwritableTexts.end());
  for (const std::string& text : kHostileTexts) cases.emplace_back(text, text);
  for (const auto& c : cases) {
    // The function ignores the usual text and returns the case's own, so the same text is tried in
    // element content and in attributes at once.
    const XmlDocument document(qvrlOf(fullResult([&](const char*) { return c.first; })));
    // Stops here on a broken document, as its nodes could not be counted in a meaningful way.
    ASSERT_TRUE(document.wellFormed()) << c.first;
    EXPECT_EQ(countNodes(document), nodes) << c.first;
    EXPECT_THAT(document.texts("//licence|//instanceName|//@description|//@value"),
                testing::Each(c.second));
  }
}

TEST(ErrorResult, AMessageIsWrappedOnce) {
  const std::string document = errorResult("<qvrl> element missing");
  EXPECT_EQ(document, documentAround("<general>\n<generalStatus type=\"error\">\n</generalStatus>\n"
                                     "<message>&lt;qvrl> element missing</message>\n</general>\n"));
  // A message that is already a result document comes back as it is instead of being escaped into
  // a second one. Blanks before it are dropped.
  EXPECT_EQ(errorResult(document), document);
  EXPECT_EQ(errorResult("\n " + document), document);
}

TEST(ErrorResult, OnlyAWholeDocumentIsAResult) {
  // Processing instructions and white space may come before the root element, and line breaks
  // after it.
  for (const char* text : {"<qvrl></qvrl>", "<qvrl a=\"b\"/>\n", "<?a?>\r\n<?b?><qvrl\n></qvrl>\n",
                           " \n\t<?xml?><qvrl/>\r\n"}) {
    EXPECT_TRUE(isResultDocument(text)) << text;
  }
  // Refused are other text before the root, a longer or different root name, and a root that is
  // not closed at the end.
  for (const char* text : {"", "<qvrl", "<?xml", "<?xml?>", "cannot read <qvrl></qvrl>",
                           "<qvrlx></qvrl>", "<qvrl><a/>", "<?xml?><qvil><qvrl></qvrl>", " \n"}) {
    EXPECT_FALSE(isResultDocument(text)) << text;
  }
}

}  // namespace
}  // namespace qv
