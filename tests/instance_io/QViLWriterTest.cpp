/*
 * Builds instances, either by reading a document or through setters, and compares the writer's
 * text with literal XML. The tests cover the frame, the optional line layout, the folding of equal
 * neighbours into one element with a multiplicity, and base64 arrays. Many expectations are
 * fragments, so unrelated output can change without breaking them. The last test sends difficult
 * texts through a separate XML parser and, where they survive unchanged, through a round trip.
 */
#include "instance_io/QViLWriter.h"

#include "Fixtures.h"
#include "common/XmlWriter.h"
#include "instance_io/QViLReader.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv {
namespace {

using testing::HasSubstr;

// The start of the root element is taken from XmlWriter itself, so the expected texts below need
// not spell out its attributes.
const std::string kRoot = XmlWriter().startRoot("QViL").take();

TEST(QViLWriter, WritesNothingForNullAndTheFrameForAnEmptyInstance) {
  // A null instance gives no text at all, not even the XML declaration that an empty instance
  // gets.
  EXPECT_EQ(QViLWriter().writeQViL(nullptr), "");
  const QVInstance instance;
  EXPECT_EQ(QViLWriter().writeQViL(&instance),
            std::string(kXmlDeclaration) + kRoot +
                "<instanceHeader></instanceHeader><instanceData></instanceData></qvil>\n");
}

TEST(QViLWriter, WritesEveryPartInItsLayout) {
  QViLReader reader;
  QVInstance& instance = *reader.readQViL(test::kFullDocument);
  test::expectRoundTrip(instance);

  // A weight of 1 is left out of the output, as the third objective shows, while the weight of 3
  // on the first is written.
  instance.instanceData.objectives->obj[2]->weight = 1;
  // An expression without a root must still give its nl element, with nothing inside.
  instance.instanceData.nonlinearExpressions->nl[0].expressionTree->root.reset();
  instance.instanceData.nonlinearExpressions->nl[1].expressionTree->root =
      makeNode(NodeCode::sqrt, makeVariable(0));
  EXPECT_EQ(QViLWriter{.whiteSpace = true}.writeQViL(&instance),
            std::string(kXmlDeclaration) + "\n" + kRoot + R"(
<instanceHeader>
<name>two
lines</name>
<description>a &amp; &lt;b></description>
</instanceHeader>
<instanceData>
<variables numberOfVariables="4">
<var name=" x " lb="-INF"/>
<var name='a"b' type="B" ub="1" mult="2"/>
<var type="B" ub="INF"/>
</variables>
<objectives numberOfObjectives="3">
<obj maxOrMin="max" constant="-2.5" weight="3" name="o" numberOfObjCoef="2" mult="2">
<coef idx="3">.1</coef>
<coef idx="0">0</coef>
</obj>
<obj maxOrMin="min" numberOfObjCoef="0">
</obj>
</objectives>
<constraints numberOfConstraints="3">
<con constant="7" lb="0" ub="NaN"/>
<con mult="2"/>
</constraints>
<linearConstraintCoefficients numberOfValues="6">
<start>
<el>0</el>
<el mult="2" incr="1">3</el>
<el>6</el>
<el>6</el>
</start>
<rowIdx>
<el mult="3" incr="-1">2</el>
<el>1</el>
<el>0</el>
<el>2</el>
</rowIdx>
<value>
<el>9</el>
<el>1</el>
<el>1.5</el>
<el>2</el>
<el>-4</el>
<el>1.e-300</el>
</value>
</linearConstraintCoefficients>
<quadraticCoefficients  numberOfQuadraticTerms="2" >
<qTerm  idx="-3"  idxOne="0"  idxTwo="3"  coef="12345678901"/>
<qTerm  idx="2"  idxOne="1"  idxTwo="1"/>
</quadraticCoefficients>
<nonlinearExpressions  numberOfNonlinearExpressions="3" >
<nl  idx="-1"></nl>
<nl  idx="0"><squareRoot><variable  idx="0"  coef="1"/></squareRoot></nl>
<nl  idx="0"><number  value=".25" type="real"/></nl>
</nonlinearExpressions>
</instanceData>
</qvil>

)");
}

TEST(QViLWriter, FoldsOnlyEntriesThatAreAlike) {
  QViLReader reader;
  QVInstance& instance = *reader.readQViL(test::documentOf(R"(
    <variables numberOfVariables="5"><var mult="5"/></variables>
    <objectives numberOfObjectives="4">
      <obj weight="1" numberOfObjCoef="1"><coef idx="0">1</coef></obj>
      <obj weight="1" numberOfObjCoef="1"><coef idx="1">1</coef></obj>
      <obj mult="2"/>
    </objectives>
    <constraints numberOfConstraints="2"><con/><con constant="1"/></constraints>)"));
  // A missing entry is skipped and also ends the run, so five equal variables become two runs of
  // two. The count attribute still says 5.
  instance.instanceData.variables->var[2].reset();
  const std::string text = QViLWriter().writeQViL(&instance);
  EXPECT_THAT(text, HasSubstr(R"("5"><var mult="2"/><var mult="2"/></variables>)"));
  // Cutting off the variables keeps their multiplicities out of the search. Equal first and last
  // positions then mean a single "mult" in the rest: the first two objectives differ in a
  // coefficient index and the constraints in their constant, so neither pair folds.
  const std::string objectives = text.substr(text.find("<objectives"));
  EXPECT_THAT(objectives, HasSubstr(R"(</obj><obj maxOrMin="min" numberOfObjCoef="0" mult="2">)"));
  EXPECT_EQ(objectives.find("mult"), objectives.rfind("mult"));
}

TEST(QViLWriter, WritesArraysAsRunsOrBase64) {
  QVInstance instance;
  instance.setVariableNumber(5);
  instance.setConstraintNumber(2);
  // Two constraints give three starts, which fold as 0 with step 3. In the column indices 4 4 4
  // folds, but the pair 2 2 does not; its second 2 starts the run 2 3 instead. Among the values
  // the pair 2 2 does fold, while the two NaN stay apart, as NaN is not equal to itself.
  instance.setLinearConstraintCoefficients(6, false, {2, 2, 2.5, QVNaN(), QVNaN(), 1}, 0, 5,
                                           {4, 4, 4, 2, 2, 3}, 0, 5, {0, 3, 6}, 0, 2);
  EXPECT_THAT(
      QViLWriter().writeQViL(&instance),
      HasSubstr(R"(<start><el mult="3" incr="3">0</el></start>)"
                R"(<colIdx><el mult="3">4</el><el>2</el><el mult="2" incr="1">2</el></colIdx>)"
                R"(<value><el mult="2">2</el><el>2.5</el><el>NaN</el><el>NaN</el><el>1</el>)"));
  EXPECT_THAT(
      QViLWriter{.writeBase64 = true}.writeQViL(&instance),
      HasSubstr(R"(<start><base64BinaryData sizeOf="4"  >AAAAAAMAAAAGAAAA</base64BinaryData>)"));
}

/// Puts the text in the header and the names of the instance.
void fill(QVInstance& instance, const std::string& text) {
  instance.instanceHeader->setHeader(text, text, text, text, text);
  instance.setVariableNumber(2);
  // Both variables are alike on purpose, so the writer folds them into one element.
  instance.addVariable(0, text, 0, 1, 'I');
  instance.addVariable(1, text, 0, 1, 'I');
  instance.setObjectiveNumber(1);
  instance.addObjective(-1, text, "min", 0, 1, SparseVector(0));
  instance.setConstraintNumber(1);
  instance.addConstraint(0, text, 0, 1, 0);
}

TEST(QViLWriter, AnyNameOrHeaderTextIsWrittenWellFormedAndReadBackAsItWas) {
  // Each pair holds the text to write and the text expected back. Hostile texts must come back as
  // they were, so they are paired with themselves.
  std::vector<std::pair<std::string, std::string>> cases = test::kUnwritableTexts;
  for (const std::string& text : test::kHostileTexts) cases.emplace_back(text, text);
  for (const auto& [text, read] : cases) {
    QVInstance instance;
    fill(instance, text);
    const test::XmlDocument document(QViLWriter().writeQViL(&instance));
    // Five header elements plus one name each for the folded variables, the objective and the
    // constraint make 8 texts.
    EXPECT_THAT(document.texts("//instanceHeader/*|//@name"),
                testing::AllOf(testing::SizeIs(8), testing::Each(read)));
    // A text that is altered on writing cannot give back an equal instance, so the round trip is
    // limited to unaltered ones.
    if (text == read) test::expectRoundTrip(instance);
  }
}

}  // namespace
}  // namespace qv
