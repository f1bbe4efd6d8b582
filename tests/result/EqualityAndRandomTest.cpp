#include <cstdlib>
#include <set>

#include "FullResult.h"
#include "common/Equality.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv {
namespace {

using namespace test;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

QVResult randomResult(int seed, double density, bool conformant) {
  std::srand(seed);
  QVResult result;
  result.setRandom(density, conformant);
  return result;
}

/// The different texts that an XPath finds in many random results.
std::set<std::string> drawn(double density, bool conformant, const std::string& xpath) {
  std::set<std::string> texts;
  for (int seed = 1; seed <= 40; ++seed) {
    const XmlDocument document(qvrlOf(randomResult(seed, density, conformant)));
    for (const std::string& text : document.texts(xpath)) texts.insert(text);
  }
  return texts;
}

TEST(ResultEquality, EveryTextTakesPart) {
  int texts = 0;
  const QVResult original = fullResult([&](const char* plain) { return ++texts, plain; });
  EXPECT_TRUE(original.IsEqual(fullResult()));
  for (int changed = 0; changed < texts; ++changed) {
    int position = 0;
    const QVResult other =
        fullResult([&](const char* plain) { return position++ == changed ? "changed" : plain; });
    EXPECT_FALSE(original.IsEqual(other)) << "text " << changed;
  }
}

TEST(ResultEquality, WordsNumbersAndStructureTakePart) {
  const std::function<void(QVResult&)> changes[] = {
      [](QVResult& r) { r.setGeneralStatusType("normal"); },
      [](QVResult& r) { r.setCurrentState("busy"); },
      [](QVResult& r) { r.setCurrentJobCount(1); },
      [](QVResult& r) { r.setTotalJobsSoFar(1); },
      [](QVResult& r) { r.setServiceUtilization(QVNaN()); },
      [](QVResult& r) { r.setJobStatus("running"); },
      [](QVResult& r) { r.job->timingInformation->time[0].value = 1; },
      [](QVResult& r) { r.job->timingInformation->time.pop_back(); },
      [](QVResult& r) { r.setVariableNumber(9); },
      [](QVResult& r) { r.setObjectiveNumber(9); },
      [](QVResult& r) { r.setConstraintNumber(9); },
      [](QVResult& r) { r.optimization->numberOfSolutions = 3; },
      [](QVResult& r) { r.optimization->solution[1].reset(); },
      [](QVResult& r) { std::swap(r.optimization->solution[0], r.optimization->solution[1]); },
      [](QVResult& r) { r.setSolutionTargetObjectiveIdx(1, -2); },
      [](QVResult& r) { r.setSolutionWeightedObjectives(1, true); },
      [](QVResult& r) { r.setSolutionSubstatusType(0, 0, "other"); },
      [](QVResult& r) { r.setNumberOfOtherVariableResults(1, 0); },
      [](QVResult& r) { r.setDualValue(0, 0, 1, "row", 9); },
      [](QVResult& r) { r.setBasisStatus(0, ObjectKind::variables, BasisStatusCode::unknown, {}); },
      [](QVResult& r) { r.setBasisStatus(0, ObjectKind::objectives, BasisStatusCode::basic, {}); },
      [](QVResult& r) { r.setBasisStatus(0, ObjectKind::constraints, BasisStatusCode::basic, {}); },
  };
  for (const auto& change : changes) {
    QVResult changed = fullResult();
    change(changed);
    EXPECT_FALSE(fullResult().IsEqual(changed)) << "change " << &change - changes;
  }
}

TEST(ResultEquality, WhatTheDocumentDoesNotCarryTakesNoPart) {
  QVResult a = fullResult();
  QVResult b = fullResult();
  a.getOptimalPrimalVariableValues(0);
  a.cachedNumberOfVariables = 9;
  a.job->timingInformation->time[1].value = 1;
  a.setTimeNumber(1);
  b.setTimeNumber(1);
  EXPECT_TRUE(a.IsEqual(b));
}

TEST(ResultEquality, NaNEqualsNaNExceptAsAnObjectiveValue) {
  EXPECT_TRUE(isEqual(VarValue{0, "", QVNaN()}, VarValue{0, "", QVNaN()}));
  EXPECT_FALSE(isEqual(ObjValue{-1, "", QVNaN()}, ObjValue{-1, "", QVNaN()}));
}

TEST(RandomResults, AreWellFormedAndRepeatWithTheirSeed) {
  for (int seed = 1; seed <= 300; ++seed) {
    const double density = seed % 5 / 4.0;
    const bool conformant = seed % 2 == 0;
    const QVResult result = randomResult(seed, density, conformant);
    ASSERT_TRUE(XmlDocument(qvrlOf(result)).wellFormed()) << seed;
    ASSERT_TRUE(result.IsEqual(randomResult(seed, density, conformant))) << seed;
  }
  EXPECT_TRUE(randomResult(1, -1, true).IsEqual(QVResult()));
}

TEST(RandomResults, OnlyConformantOnesKeepTheirCountsAndVocabularies) {
  const std::string miscounted =
      "//*[@numberOfSolutions != count(solution) or @numberOfSubstatuses != count(substatus) or "
      "@numberOfVar != count(var) or @numberOfObj != count(obj) or @numberOfCon != count(con) or "
      "@numberOfItems != count(item) or @numberOfEnumerations != count(enumeration)]";
  EXPECT_THAT(drawn(0.8, true, miscounted), IsEmpty());
  EXPECT_THAT(drawn(0.8, false, miscounted), testing::Not(IsEmpty()));

  const std::string types = "//generalStatus/@type|//solution/status/@type";
  EXPECT_THAT(drawn(1, true, types), UnorderedElementsAre("normal", "optimal", "unsure"));
  EXPECT_THAT(drawn(0.5, false, types),
              UnorderedElementsAre("normal", "error", "optimal", "unsure", "sure"));
}

TEST(RandomResults, IndexesFitTheInstance) {
  EXPECT_EQ(drawn(1, true, "//var/@idx|//variables//el").size(), 10);
  EXPECT_THAT(drawn(1, true, "//obj/@idx|//objectives//el"), UnorderedElementsAre("-1", "-2"));
  EXPECT_THAT(drawn(1, true, "//con/@idx|//constraints//el"),
              UnorderedElementsAre("0", "1", "2", "3", "4"));
}

TEST(RandomResults, NumbersComeFromFixedSets) {
  EXPECT_THAT(drawn(0.5, false, "//optimization/@*[name() != 'numberOfSolutions']"),
              UnorderedElementsAre("10", "2", "5"));
  EXPECT_THAT(drawn(0.5, false, "//values/*|//dualValues/*"),
              UnorderedElementsAre("3.14156", "2.71828"));
  EXPECT_THAT(drawn(1, true, "//solution/@targetObjectiveIdx"), UnorderedElementsAre("-1"));
}

}  // namespace
}  // namespace qv
