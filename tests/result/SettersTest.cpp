/*
 * Calls the setters of a result object and checks both their answer and what the object holds
 * afterwards. A setter answers false to a refused value, while unknown object or status codes and,
 * in addTimingInformation, an unknown time unit throw. The tests start from a filled result, a new
 * one or one with an empty solution, and read the state back through getters, fields or XPath on
 * the written document. Sizes, solutions and lists build on each other, so the order of calls
 * within a test matters.
 */
#include "FullResult.h"
#include "common/Equality.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv {
namespace {

using namespace test;
using testing::Each;
using testing::ElementsAre;

const std::vector<double> kThree = {1, 2, 3};
const std::vector<std::string> kTexts = {"a", "b", "c"};

// Writes the whole result anew on each call, so the texts show the state at that moment. They come
// in document order, whatever the order of the XPath alternatives.
std::vector<std::string> written(const QVResult& result, const std::string& xpath) {
  return XmlDocument(qvrlOf(result)).texts(xpath);
}

TEST(ResultSetters, ARefusalStoresNothing) {
  QVResult r = fullResult();
  // The calls share one result and run from top to bottom, as the braces guarantee, so what one of
  // them stores can still show in the comparison at the end.
  const bool stored[] = {
      // Words outside their vocabularies.
      r.setGeneralStatusType("Error"),
      r.setAvailableDiskSpaceUnit("hertz"),
      r.setAvailableMemoryUnit(""),
      r.setAvailableCPUSpeedUnit("byte"),
      r.setUsedDiskSpaceUnit("hertz"),
      r.setUsedMemoryUnit("bytes"),
      r.setUsedCPUSpeedUnit("byte"),
      r.setCurrentState("unknown"),
      r.setJobStatus("idle"),
      r.setTimingInformation(0, "total", "total", "second", "", 1),
      r.setTimingInformation(0, "cpuTime", "cpuTime", "second", "", 1),
      r.setTimingInformation(0, "cpuTime", "total", "seconds", "", 1),
      r.setSolutionStatus(0, "stoppedByLimit", "lost"),
      r.setSolutionSubstatusType(0, 0, "optimal"),
      // Indexes of the wrong sign.
      r.setSolutionTargetObjectiveIdx(0, 0),
      r.setVarValue(0, 0, -1, "lost", 1),
      r.setVarValueString(0, 0, -1, "lost", ""),
      r.setObjValue(0, 0, 0, "lost", 1),
      r.setDualValue(0, 0, -1, "lost", 1),
      r.setOtherVariableResultVarIdx(0, 0, 0, -1),
      r.setOtherObjectiveResultObjIdx(0, 0, 0, 0),
      r.setOtherConstraintResultConIdx(0, 0, 0, -1),
      r.setBasisStatus(0, ObjectKind::variables, BasisStatusCode::basic, std::vector{0, -1}),
      r.setBasisStatus(0, ObjectKind::objectives, BasisStatusCode::basic, std::vector{-1, 0}),
      r.setOtherOptionEnumeration(0, 1, ObjectKind::objectives, 0, "lost", "", std::vector{0}),
      // Positions outside their lists, or in lists that do not exist.
      r.setGeneralSubstatusName(2, "lost"),
      r.setOtherJobResultName(-1, "lost"),
      r.setTimingInformation(2, "cpuTime", "total", "second", "", 1),
      r.setSolutionMessage(2, "lost"),
      r.setSolutionSubstatusDescription(1, 0, "lost"),
      r.setVarValue(0, 3, 0, "lost", 1),
      r.setVarValue(1, 0, 0, "lost", 1),
      r.setOtherVariableResultVar(0, 1, 0, "lost"),
      r.setAnOtherVariableResultDense(0, 2, "lost", "", "", kTexts),
      r.setOtherOptionEnumeration(0, 1, ObjectKind::variables, 1, "lost", "", {}),
      r.setSolverOutputItem(0, 2, "lost"),
      r.setOtherSolutionResultNumberOfItems(0, 1, 1),
      // Negative counts, and counts for lists that have their entries.
      r.setSolutionNumber(-1),
      r.setVariableNumber(-1),
      r.setNumberOfTimes(-1),
      r.setOtherVariableResultNumberOfVar(0, 0, -1),
      r.setOtherVariableResultNumberOfEnumerations(0, 1, -1),
      r.setAnOtherVariableResultSparse(0, 0, "lost", "", "", {}, {}, -1),
      r.setNumberOfGeneralSubstatuses(3),
      r.setNumberOfOtherSystemResults(0),
      r.setNumberOfVarValues(0, 1),
      r.setNumberOfPrimalVariableValues(0, 1),
      r.setNumberOfOtherConstraintResults(0, 3),
      r.setSolverOutputNumberOfItems(0, 3),
      // Counts and arrays that do not fit the instance.
      r.setNumberOfPrimalVariableValues(1, 0),
      r.setNumberOfObjectiveValues(1, 3),
      r.setPrimalVariableValuesDense(0, {}),
      r.setPrimalVariableValuesDense(0, std::vector{1.0, 2.0}),
      r.setObjectiveValuesDense(1, {}),
      r.setAnOtherVariableResultSparse(0, 0, "lost", "", "", std::vector{0}, kTexts, 2),
      r.setAnOtherVariableResultDense(0, 0, "lost", "", "", {}),
  };
  EXPECT_THAT(stored, Each(false));
  // A false answer does not prove that nothing changed, so the text is compared with that of a
  // newly built full result.
  EXPECT_EQ(qvrlOf(r), qvrlOf(fullResult()));
}

TEST(ResultSetters, SomeRefusalsLeaveTheirPartsAndOthersDoNot) {
  QVResult r;
  // On a new result these refusals leave nothing behind, not even an empty part. Setting zero
  // solutions is accepted and leaves no trace either.
  const bool beforeCreating[] = {r.setNumberOfGeneralSubstatuses(-1),
                                 r.setCurrentState(""),
                                 r.setNumberOfOtherServiceResults(-1),
                                 r.setJobStatus(""),
                                 r.setUsedMemoryUnit(""),
                                 r.setTimeNumber(-1),
                                 r.setTimingInformation(0, "", "total", "second", "", 1),
                                 r.setObjectiveNumber(-1),
                                 r.setNumberOfSolverOutputs(1),
                                 r.setSolutionMessage(0, ""),
                                 r.setBasisStatus(0, 4, 1, {}),
                                 r.setPrimalVariableValuesDense(0, kThree)};
  EXPECT_THAT(beforeCreating, Each(false));
  EXPECT_TRUE(r.setSolutionNumber(0));
  EXPECT_TRUE(r.IsEqual(QVResult()));

  r.setSolutionNumber(1);
  const bool afterCreating[] = {
      r.setGeneralStatusType(""),         r.setAvailableMemoryUnit(""),
      r.setOtherServiceResultName(0, ""), r.setNumberOfOtherJobResults(-1),
      r.setSolutionStatus(0, "", "lost"), r.setNumberOfDualValues(0, -1)};
  EXPECT_THAT(afterCreating, Each(false));
  EXPECT_TRUE(r.general && !r.general->generalStatus);
  EXPECT_EQ(r.getAvailableMemoryUnit(), "byte");
  EXPECT_EQ(r.getCurrentState(), "unknown");
  // A count of -1 means that there is no list, 0 that there is one without entries. So the refused
  // count of -1 job results still made their list, while naming a service result made none.
  EXPECT_EQ(r.getNumberOfOtherServiceResults(), -1);
  EXPECT_EQ(r.getNumberOfOtherJobResults(), 0);
  // The refused type leaves a default status, without the description that came with it.
  EXPECT_TRUE(isEqual(*r.getSolutionStatus(0), OptimizationSolutionStatus()));
  EXPECT_EQ(r.getNumberOfDualValues(0), 0);
  EXPECT_TRUE(r.setNumberOfDualValues(0, 2)) << "a list without entries can still get them";
}

TEST(ResultSetters, UnknownCodesAndTimeUnitsThrow) {
  QVResult r = emptySolution();
  // setTimingInformation answers false to the same unit, so callers of the two must handle a wrong
  // unit differently.
  EXPECT_EQ(errorOf([&] { r.addTimingInformation("", "", "seconds", "", 1); }),
            "Invalid unit of time in addTimingInformation()");
  // The solution is looked up before the object code: on a result without solutions this same call
  // just returns false.
  EXPECT_EQ(errorOf([&] { r.setBasisStatus(0, 4, 1, {}); }),
            "target object not implemented in setBasisStatus");
  EXPECT_EQ(errorOf([&] { r.setOtherOptionEnumeration(0, 0, 0, 0, "", "", {}); }),
            "target object not implemented in setOtherOptionEnumeration");
  // Has to stand before the next call, which throws too but leaves new parts in the result.
  EXPECT_TRUE(r.IsEqual(emptySolution()));
  // Object code 1 is known, so the variables and their basis status are made before status code 7
  // turns out to be unknown.
  EXPECT_EQ(errorOf([&] { r.setBasisStatus(0, 1, 7, {}); }),
            "Unknown basis status encountered in BasisStatus::setIntVector");
  EXPECT_EQ(r.getBasisStatusNumberOfEl(0, ObjectKind::variables, BasisStatusCode::basic), -1)
      << "the parts made before stay";
  EXPECT_TRUE(r.optimization->solution[0]->variables->basisStatus);
}

TEST(ResultSetters, TheFirstSizeThatIsUsedStays) {
  QVResult r;
  r.setSolutionNumber(1);
  r.setNumberOfOtherVariableResults(0, 1);
  // No number of variables is set yet, so both calls are refused, and neither of them fixes a
  // size.
  EXPECT_FALSE(r.setPrimalVariableValuesDense(0, kThree));
  EXPECT_FALSE(r.setOtherVariableResultName(0, 0, "n"));
  r.setVariableNumber(2);
  // The first use that succeeds fixes the size at 2. The later 3 reaches the field, but the getter
  // still answers 2, and the array of three values gives a list of 2.
  EXPECT_TRUE(r.setOtherVariableResultName(0, 0, "n"));
  r.setVariableNumber(3);
  EXPECT_TRUE(r.setPrimalVariableValuesDense(0, kThree));
  EXPECT_EQ(r.getNumberOfVarValues(0), 2);
  EXPECT_EQ(r.getVariableNumber(), 2);
  EXPECT_EQ(r.optimization->numberOfVariables, 3);
}

TEST(ResultSetters, ValuesReplaceThoseBefore) {
  QVResult r = fullResult();
  // Index 7 lies beyond the three variables and -4 is negative, yet both are stored as given,
  // whereas setVarValue refuses a negative index.
  const std::vector<IndexValuePair> pairs = {{7, 1}, {-4, 2}};
  EXPECT_TRUE(r.setPrimalVariableValuesSparse(0, pairs));
  EXPECT_TRUE(r.setDualVariableValuesSparse(0, pairs));
  EXPECT_TRUE(r.setObjectiveValuesSparse(0, std::span(pairs).last(1)));
  // The indexes of variables, objectives and constraints, in that order. A name left over from an
  // old entry would add another text.
  EXPECT_THAT(written(r, "//values/*/@*|//dualValues/*/@*"),
              ElementsAre("7", "-4", "-4", "7", "-4"));

  EXPECT_TRUE(r.setAnOtherVariableResultDense(0, 0, "n", "v", "d", kTexts));
  // The count, the three texts, and then the indexes 0 to 2, which the dense form numbers by
  // itself.
  EXPECT_THAT(written(r, "//variables/other[1]//@*"),
              ElementsAre("3", "n", "v", "d", "0", "1", "2"));
  // The count of 2 decides how much of the longer arrays is used: 2 goes with "a", 0 with "b", and
  // the third pair is dropped.
  EXPECT_TRUE(r.setAnOtherVariableResultSparse(0, 0, "", "", "", std::vector{2, 0, 1}, kTexts, 2));
  EXPECT_THAT(written(r, "//other/var/@idx|//other/var/text()"), ElementsAre("2", "a", "0", "b"));
  EXPECT_TRUE(r.setOtherVariableResultNumberOfEnumerations(0, 1, 0));
  EXPECT_EQ(r.getOtherVariableResultNumberOfEnumerations(0, 1), 0);

  EXPECT_TRUE(r.setDualVariableValuesDense(0, kThree));
  EXPECT_THAT(written(r, "//dualValues/con"), ElementsAre("1"));
  // An empty array takes the list away instead of leaving one of length 0, hence the count of -1.
  EXPECT_TRUE(r.setDualVariableValuesDense(0, {}));
  EXPECT_EQ(r.getNumberOfDualValues(0), -1);

  // Setting the number of solutions starts over with default ones, so what solution 0 held is
  // lost.
  EXPECT_TRUE(r.setSolutionNumber(1));
  EXPECT_TRUE(isEqual(*r.optimization->solution.at(0), OptimizationSolution()));
  EXPECT_TRUE(r.setGeneralStatus({}));
  EXPECT_EQ(r.getNumberOfGeneralSubstatuses(), 0);
}

TEST(ResultSetters, OnlyPrimalValuesMakeAListForNothing) {
  QVResult r;
  r.setVariableNumber(0);
  r.setObjectiveNumber(0);
  r.setConstraintNumber(0);
  r.setSolutionNumber(1);
  const bool stored[] = {r.setPrimalVariableValuesDense(0, {}), r.setObjectiveValuesDense(0, {}),
                         r.setDualVariableValuesDense(0, {}), r.setObjectiveValuesSparse(0, {}),
                         r.setDualVariableValuesSparse(0, {})};
  EXPECT_THAT(stored, Each(true));
  EXPECT_FALSE(r.setConstraintValuesDense(0, {}));
  // The only child left is the variables element with its empty list. Its text is three line
  // breaks: one after each of the two opening tags and one after the list's closing tag.
  EXPECT_THAT(written(r, "//solution/*"), ElementsAre("\n\n\n"));
  EXPECT_EQ(r.getNumberOfVarValues(0), 0);
}

TEST(ResultSetters, ACountNeverOutrunsItsEntries) {
  QVResult r = emptySolution();
  r.setTimeNumber(2);
  // Place 1 lies within the stated number of 2, though no entry was made before. Place 0 then
  // shows the default value 0.
  EXPECT_TRUE(r.setTimingInformation(1, "other", "output", "day", "", 1));
  r.setTime(2);
  EXPECT_THAT(written(r, "//time"), ElementsAre("\n0", "\n1", "\n2"));
  // With the number lowered to 1, the next setTime writes at place 1, so 3 follows 0, and the
  // values 1 and 2 are gone.
  r.setTimeNumber(1);
  r.setTime(3);
  EXPECT_THAT(written(r, "//time"), ElementsAre("\n0", "\n3"));
  // Replaces the entries with new ones of value 0, whereas the count of dual values below can grow
  // from 1 to 2 and keep its 5.
  r.setNumberOfTimes(2);
  EXPECT_THAT(written(r, "//time"), ElementsAre("\n0", "\n0"));

  r.setNumberOfDualVariableValues(0, 1);
  r.setDualValue(0, 0, 1, "", 5);
  EXPECT_TRUE(r.setNumberOfDualVariableValues(0, 2));
  EXPECT_THAT(written(r, "//con"), ElementsAre("5", "0"));
}

TEST(ResultSetters, AnEmptyPlaceIsFilledOnlyByTheSettersThatCreate) {
  QVResult r = emptySolution();
  // The list keeps its one place, but the pointer in it is null. Setters that only change a
  // solution answer false, and the message setter makes a new one.
  r.optimization->solution[0].reset();
  EXPECT_FALSE(r.setSolutionSubstatusType(0, 0, "other"));
  EXPECT_FALSE(r.setOtherOptionEnumeration(0, 0, 4, 0, "", "", {}));
  EXPECT_EQ(r.getSolutionMessage(0), "there is no solution");
  EXPECT_TRUE(r.setSolutionMessage(0, "here"));
  EXPECT_EQ(r.getSolutionMessage(0), "here");
}

}  // namespace
}  // namespace qv
