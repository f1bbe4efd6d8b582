#include "Documents.h"
#include "common/FileUtil.h"
#include "common/Settings.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using testing::HasSubstr;

constexpr QVoLWriter kWriters[] = {
    {}, {.writeBase64 = true}, {.whiteSpace = true}, {.writeBase64 = true, .whiteSpace = true}};

std::string everything() {
  return FileUtil().getFileAsString(sourcePath("tests/option_io/everything.qvol"));
}

TEST(Writer, FramesTheDocument) {
  EXPECT_EQ(QVoLWriter().writeQVoL(nullptr), "");

  QVOption option;
  option.setJobID("j1");
  const std::string space(settings::kNamespace);
  const std::string text = QVoLWriter().writeQVoL(&option);
  EXPECT_EQ(text,
            R"(<?xml version="1.0" encoding="UTF-8"?><?xml-stylesheet type="text/xsl" href=")" +
                std::string(settings::kStylesheetBase) + "QVoL.xslt\"?>\n<qvol xmlns=\"" + space +
                R"("   xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")" +
                " xsi:schemaLocation=\"" + space + " " + std::string(settings::kSchemaBase) +
                "2.0/QVoL.xsd\" >\n<general>\n<jobID>j1</jobID>\n</general>\n</qvol>\n");
  EXPECT_EQ(XmlDocument(text).text("//jobID"), "j1");
}

TEST(Writer, EveryElementSurvivesByteForByte) {
  const std::string text = everything();
  QVOption option = read(text);
  EXPECT_THAT(text, testing::EndsWith("<qvol>\n" + bodyOf(option) + "</qvol>\n"));

  for (QVoLWriter writer : kWriters) {
    const QVOption again = read(writer.writeQVoL(&option));
    EXPECT_TRUE(again.IsEqual(option));
    EXPECT_EQ(bodyOf(again), bodyOf(option));  // Equality leaves some members out.
  }
  EXPECT_THAT(
      bodyOf(option, kWriters[3]),
      HasSubstr("<initialBasisStatus>\n<basic numberOfEl=\"1\">\n<base64BinaryData "
                "sizeOf=\"4\">/////w==</base64BinaryData>\n</basic>\n</initialBasisStatus>"));
  EXPECT_THAT(bodyOf(option, kWriters[1]),
              HasSubstr("\"b\" ><base64BinaryData sizeOf=\"4\">AAAAAA==</base64BinaryData></enum"));
}

TEST(Writer, WritesEmptyPartsAndMendsAnEmptyTimeUnit) {
  QVOption option;
  option.general.emplace().contact = {.transportType = "", .value = ""};
  option.system.emplace().minCPUSpeed.emplace().unit = "";
  option.job.emplace().maxTime = {.unit = "", .value = 2};
  auto& part = option.optimization.emplace();
  part.numberOfObjectives = 0;
  part.variables.emplace();
  part.objectives.emplace();
  part.constraints.emplace();

  QVoLWriter().writeQVoL(&option);
  EXPECT_EQ(option.getMaxTimeUnit(), "second");
  EXPECT_EQ(bodyOf(option), R"(<general>
<contact></contact>
</general>
<system>
<minCPUSpeed unit="">0</minCPUSpeed>
</system>
<job>
<maxTime unit="second">2</maxTime>
</job>
<optimization numberOfObjectives="0" >
<variables>
</variables>
<objectives numberOfOtherObjectiveOptions="0">
</objectives>
<constraints numberOfOtherConstraintOptions="0">
</constraints>
</optimization>
)");
}

/// Holds the text in every kind of place that QVoL has for a text.
QVOption holding(const std::string& text) {
  QVOption option;
  option.setOptionHeader(text, text, text, text, text);
  option.setServiceURI(text);
  option.setServiceName(text);
  option.setInstanceName(text);
  option.setInstanceLocation(text);
  option.setJobID(text);
  option.setSolverToInvoke(text);
  option.setLicense(text);
  option.setUserName(text);
  option.setPassword(text);
  option.setContact(text);
  option.setAnOtherGeneralOption(text, text, text);
  option.setMinCPUNumber(2, text);
  option.setAnotherJobDependency(text);
  option.setAnotherRequiredFile(text);
  option.setAnotherProcessToKill(text);
  option.setAnotherInputFileToMove(text, text, true);
  option.setNumberOfVariables(1);
  option.setInitVarValuesString(1, std::vector{0}, std::vector{text}, std::vector{text});
  const std::vector<std::string> items = {text, text};
  option.setNumberOfSolverOptions(1);
  option.setSolverOptionContent(0, 2, text, text, text, text, text, text, items);
  return option;
}

TEST(Writer, AnyTextIsWrittenWellFormedAndReadBackAsItWas) {
  const std::string xpaths =
      "//optionHeader/*|//serviceURI|//jobID|//password|//contact|//other/@*|//minCPUNumber/@*"
      "|//path|//process|//pathPair/@from|//var/@name|//var/@value|//solverOption/@*[.!='2']"
      "|//item";
  for (const std::string& text : kHostileTexts) {
    QVOption option = holding(text);
    for (QVoLWriter writer : kWriters) {
      const std::string written = writer.writeQVoL(&option);
      const XmlDocument document(written);
      ASSERT_TRUE(document.wellFormed()) << written;
      EXPECT_THAT(document.texts(xpaths), testing::AllOf(testing::SizeIs(27), testing::Each(text)));
      const QVOption again = read(written);
      EXPECT_TRUE(again.IsEqual(option)) << written;
      EXPECT_EQ(bodyOf(again), bodyOf(option));
    }
  }
  for (const auto& [text, read] : kUnwritableTexts) {
    QVOption option = holding(text);
    const XmlDocument document(QVoLWriter().writeQVoL(&option));
    EXPECT_THAT(document.texts(xpaths), testing::AllOf(testing::SizeIs(27), testing::Each(read)));
  }
  QVOption option;
  option.setJobID("&amp;");
  option.setAnotherSolverOption("a\"/>", "<&'", "", "", "", "\"'");
  EXPECT_THAT(
      bodyOf(option),
      testing::AllOf(HasSubstr("<jobID>&amp;amp;</jobID>"),
                     HasSubstr(R"(name="a&quot;/>" value="&lt;&amp;'" description="&quot;'")")));
}

TEST(Writer, KeepsToTheEntriesThatAreDeclaredAndHeld) {
  QVOption option;
  option.setRequiredFiles(2, std::vector<std::string>{"a", "b"});
  const std::pair<int, std::string> cases[] = {
      {-1, ""}, {1, "<path>a</path>\n"}, {9, "<path>a</path>\n<path>b</path>\n"}};
  for (const auto& [count, paths] : cases) {
    option.job->requiredFiles->numberOfPaths = count;
    EXPECT_THAT(bodyOf(option),
                HasSubstr('"' + std::to_string(count) + "\">\n" + paths + "</requiredFiles>"));
  }

  option.setAnotherSolverOption("o", "", "", "", "", "");
  option.optimization->solverOptions->solverOption[0].numberOfItems = -1;
  EXPECT_THAT(bodyOf(option), HasSubstr(" numberOfItems=\"-1\"></solverOption>\n"));
}

TEST(RoundTrip, ConformantRandomDocumentsSurvive) {
  for (int trial = 0; trial < 400; ++trial) {
    QVOption option;
    option.setRandom(trial / 399.0, true);
    const std::string text = QVoLWriter(kWriters[trial % 4]).writeQVoL(&option);
    ASSERT_TRUE(read(text).IsEqual(option)) << text;
    ASSERT_TRUE(XmlDocument(text).wellFormed()) << text;
  }
}

/// A random document whose optimization part also holds the lists that QVOption::setRandom leaves
/// alone: bases, weights, bounds, duals and the options of single indexes, with enumerations.
QVOption everyListAtRandom(double density) {
  QVOption option;
  option.setRandom(density, true);
  OptimizationOption& part = ensure(option.optimization);
  VariableOption& variables = ensure(part.variables);
  ObjectiveOption& objectives = ensure(part.objectives);
  ConstraintOption& constraints = ensure(part.constraints);
  // Full density below: an enumeration without a value is no valid QVoL.
  fillParts(1, true, variables.initialVariableValuesString,
            variables.integerVariableBranchingWeights, variables.sosVariableBranchingWeights,
            objectives.initialObjectiveBounds, constraints.initialDualValues);
  ensure(variables.initialBasisStatus).setRandom(1, true, 0, 9);
  ensure(objectives.initialBasisStatus).setRandom(1, true, -2, -1);
  ensure(constraints.initialBasisStatus).setRandom(1, true, 0, 4);
  fillList(1, true, 0, variables.numberOfOtherVariableOptions, variables.other);
  fillList(1, true, 0, objectives.numberOfOtherObjectiveOptions, objectives.other);
  fillList(1, true, 0, constraints.numberOfOtherConstraintOptions, constraints.other);
  return option;
}

TEST(RoundTrip, EveryListOfTheOptimizationPartSurvivesInEachLayout) {
  int enumerated = 0;
  for (int trial = 0; trial < 200; ++trial) {
    QVOption option = everyListAtRandom(trial / 199.0);
    for (QVoLWriter writer : kWriters) {
      const std::string text = writer.writeQVoL(&option);
      ASSERT_TRUE(read(text).IsEqual(option)) << text;
      enumerated += text.find("<enumeration") != std::string::npos;
    }
  }
  EXPECT_GT(enumerated, 0);
}

TEST(RoundTrip, OtherRandomDocumentsAreRefusedOrSettle) {
  int accepted = 0;
  int changed = 0;
  for (int trial = 0; trial < 1000; ++trial) {
    QVOption option;
    option.setRandom(trial / 999.0, false);
    const std::string text = QVoLWriter(kWriters[trial % 4]).writeQVoL(&option);
    if (const std::string report = reportOf(text); report != "(no error)") {
      ASSERT_THAT(report, testing::StartsWith("QVoL input is either not valid")) << text;
      continue;
    }
    const QVOption first = read(text);
    ++accepted;
    changed += !first.IsEqual(option);
    ASSERT_TRUE(read(root(bodyOf(first))).IsEqual(first)) << text;
  }
  EXPECT_GT(changed, 0);
  EXPECT_GT(accepted, changed);
}

TEST(RoundTrip, ListsAreLongerThanTheParsersStack) {
  QVOption option;
  option.setNumberOfVariables(20000);
  for (int k = 0; k < 20000; ++k) {
    option.setAnotherInitVarValue(k, 1.0 / (k + 1));
    option.setAnotherInitBasisStatus(ObjectKind::variables, k * k % 977, BasisStatusCode::basic);
    option.setAnotherSolverOption("o", "", "", "", "", "");
    option.setAnotherRequiredFile("f");
  }
  EXPECT_TRUE(read(QVoLWriter().writeQVoL(&option)).IsEqual(option));
}

}  // namespace
}  // namespace qv::test
