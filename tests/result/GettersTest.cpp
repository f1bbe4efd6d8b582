#include <variant>

#include "FullResult.h"
#include "common/Numbers.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using namespace test;
using testing::IsNan;

using Value = std::variant<std::string, int, double>;

/// What a getter answered, and what it answers for the full result.
struct Answer {
  Value given;
  Value full;
};

std::vector<Answer> runAnswers(const QVResult& r) {
  return {
      {r.getGeneralStatusType(), "warning"},
      {r.getGeneralStatusDescription(), "a \"status\""},
      {r.getGeneralMessage(), "message"},
      {r.getServiceURI(), "uri"},
      {r.getServiceName(), "service"},
      {r.getInstanceName(), "instance"},
      {r.getJobID(), "job"},
      {r.getSolverInvoked(), "solver"},
      {r.getTimeStamp(), "stamp"},
      {r.getSystemInformation(), "system"},
      {r.getCurrentState(), "idle"},
      {r.getTimeServiceStarted(), "started"},
      {r.getJobStatus(), "killed"},
      {r.getJobSubmitTime(), "submitted"},
      {r.getScheduledStartTime(), "scheduled"},
      {r.getActualStartTime(), "actual"},
      {r.getJobEndTime(), "ended"},
      {r.getAvailableDiskSpaceUnit(), "terabyte"},
      {r.getAvailableDiskSpaceDescription(), "disk"},
      {r.getAvailableMemoryUnit(), "gigabyte"},
      {r.getAvailableMemoryDescription(), "memory"},
      {r.getAvailableCPUSpeedUnit(), "gigaflops"},
      {r.getAvailableCPUSpeedDescription(), "speed"},
      {r.getAvailableCPUNumberDescription(), "cpus"},
      {r.getUsedDiskSpaceUnit(), "megabyte"},
      {r.getUsedDiskSpaceDescription(), "used disk"},
      {r.getUsedMemoryUnit(), "kilobyte"},
      {r.getUsedMemoryDescription(), "used memory"},
      {r.getUsedCPUSpeedUnit(), "flops"},
      {r.getUsedCPUSpeedDescription(), "used speed"},
      {r.getUsedCPUNumberDescription(), "used cpus"},
      {r.getGeneralSubstatusName(1), "sub"},
      {r.getGeneralSubstatusDescription(1), "a \"sub\""},
      {r.getTimingInfoType(1), "cpuTime"},
      {r.getTimingInfoCategory(1), "input"},
      {r.getTimingInfoUnit(1), "tick"},
      {r.getTimingInfoDescription(1), "reading"},
      {r.getOtherGeneralResultName(0), "general name"},
      {r.getOtherGeneralResultValue(0), "general value"},
      {r.getOtherGeneralResultDescription(0), "general text"},
      {r.getOtherSystemResultName(0), "system name"},
      {r.getOtherSystemResultValue(0), "system value"},
      {r.getOtherSystemResultDescription(0), "system text"},
      {r.getOtherServiceResultName(0), "service name"},
      {r.getOtherServiceResultValue(0), "service value"},
      {r.getOtherServiceResultDescription(0), "service text"},
      {r.getOtherJobResultName(0), "job name"},
      {r.getOtherJobResultValue(0), "job value"},
      {r.getOtherJobResultDescription(0), "job text"},
      {r.getSolverOutputName(0), "\"log\""},
      {r.getSolverOutputCategory(0), "log category"},
      {r.getSolverOutputDescription(0), "log text"},
      {r.getSolverOutputItem(0, 1), "log item"},
      {r.getNumberOfGeneralSubstatuses(), 2},
      {r.getCurrentJobCount(), 0},
      {r.getTotalJobsSoFar(), 7},
      {r.getServiceUtilization(), 0.25},
      {r.getNumberOfTimes(), 2},
      {r.getTimeNumber(), 2},
      {r.getVariableNumber(), 3},
      {r.getObjectiveNumber(), 2},
      {r.getConstraintNumber(), 1},
      {r.getNumberOfSolverOutputs(), 1},
      {r.getAvailableDiskSpaceValue(), 1.5},
      {r.getAvailableMemoryValue(), 120.0},
      {r.getAvailableCPUSpeedValue(), 3.0},
      {r.getAvailableCPUNumberValue(), 120},
      {r.getUsedDiskSpaceValue(), 4.0},
      {r.getUsedMemoryValue(), 5.0},
      {r.getUsedCPUSpeedValue(), 6.0},
      {r.getUsedCPUNumberValue(), 2},
      {r.getNumberOfOtherGeneralResults(), 1},
      {r.getNumberOfOtherSystemResults(), 1},
      {r.getNumberOfOtherServiceResults(), 1},
      {r.getNumberOfOtherJobResults(), 1},
      {r.getSolverOutputNumberOfItems(0), 2},
  };
}

std::vector<Answer> solutionAnswers(const QVResult& r, int s) {
  return {
      {r.getSolutionTargetObjectiveName(s), "target"},
      {r.getSolutionStatusType(s), "locallyOptimal"},
      {r.getSolutionStatusDescription(s), "converged"},
      {r.getSolutionSubstatusType(s, 0), "stoppedByLimit"},
      {r.getSolutionSubstatusDescription(s, 0), "limit"},
      {r.getVarValueName(s, 2), "x\""},
      {r.getVarValueString(s, 0), "red"},
      {r.getVarValueStringName(s, 0), "colour"},
      {r.getObjValueName(s, 1), "cost"},
      {r.getDualValueName(s, 0), "row"},
      {r.getOtherSolutionResultName(s, 0), "\"extra\""},
      {r.getOtherSolutionResultCategory(s, 0), "extra category"},
      {r.getOtherSolutionResultDescription(s, 0), "extra text"},
      {r.getOtherSolutionResultItem(s, 0, 1), "extra item"},
      {r.getOtherVariableResultName(s, 0), "var name"},
      {r.getOtherVariableResultValue(s, 0), "var value"},
      {r.getOtherVariableResultDescription(s, 0), "var text"},
      {r.getOtherVariableResultVar(s, 0, 0), "var entry"},
      {r.getOtherObjectiveResultName(s, 0), "obj name"},
      {r.getOtherObjectiveResultValue(s, 0), "obj value"},
      {r.getOtherObjectiveResultDescription(s, 0), "obj text"},
      {r.getOtherObjectiveResultObj(s, 0, 0), "obj entry"},
      {r.getOtherConstraintResultName(s, 0), "con name"},
      {r.getOtherConstraintResultValue(s, 0), "con value"},
      {r.getOtherConstraintResultDescription(s, 0), "con text"},
      {r.getOtherConstraintResultCon(s, 0, 0), "con entry"},
      {r.getSolutionTargetObjectiveIdx(s), -2},
      {r.getNumberOfSolutionSubstatuses(s), 1},
      {r.getNumberOfVarValues(s), 3},
      {r.getNumberOfPrimalVariableValues(s), 3},
      {r.getVarValueIdx(s, 2), 2},
      {r.getNumberOfVarValuesString(s), 1},
      {r.getVarValueStringIdx(s, 0), 1},
      {r.getNumberOfObjValues(s), 2},
      {r.getNumberOfDualValues(s), 1},
      {r.getDualValueIdx(s, 0), 0},
      {r.getBasisStatusNumberOfEl(s, ObjectKind::variables, BasisStatusCode::basic), 3},
      {r.getAnOtherVariableResultNumberOfVar(s, 0), 1},
      {r.getOtherVariableResultVarIdx(s, 0, 0), 2},
      {r.getOtherConstraintResultConIdx(s, 0, 0), 0},
      {r.getNumberOfOtherSolutionResults(s), 1},
      {r.getOtherSolutionResultNumberOfItems(s, 0), 2},
      {r.getNumberOfOtherVariableResults(s), 2},
      {r.getOtherVariableResultNumberOfVar(s, 0), 1},
      {r.getOtherVariableResultNumberOfEnumerations(s, 0), 0},
      {r.getNumberOfOtherObjectiveResults(s), 2},
      {r.getOtherObjectiveResultNumberOfObj(s, 0), 1},
      {r.getOtherObjectiveResultNumberOfEnumerations(s, 0), 0},
      {r.getNumberOfOtherConstraintResults(s), 2},
      {r.getOtherConstraintResultNumberOfCon(s, 0), 1},
      {r.getOtherConstraintResultNumberOfEnumerations(s, 0), 0},
  };
}

void expectFull(const std::vector<Answer>& answers) {
  for (const Answer& answer : answers) EXPECT_EQ(answer.given, answer.full);
}

void expectAbsent(const std::vector<Answer>& answers) {
  for (const Answer& answer : answers) {
    EXPECT_THAT(answer.given, testing::AnyOf(Value(""), Value(-1), Value(-1.0)))
        << "in place of " << testing::PrintToString(answer.full);
  }
}

TEST(ResultGetters, ReturnWhatWasStored) {
  const QVResult r = fullResult();
  expectFull(runAnswers(r));
  expectFull(solutionAnswers(r, 0));
  EXPECT_EQ(r.getTimeValue(), 0.5);
  EXPECT_EQ(r.getTimingInfoValue(1), 12);
  EXPECT_EQ(r.getSolutionNumber(), 2);
  EXPECT_EQ(r.getSolutionMessage(0), "solved");
  EXPECT_TRUE(r.getSolutionWeightedObjectives(0));
  EXPECT_EQ(r.getVarValue(0, 2), -2.25);
  EXPECT_EQ(r.getObjValue(0, 1), 8);
  EXPECT_EQ(r.getObjValueIdx(0, 1), -2);
  EXPECT_EQ(r.getDualValue(0, 0), 9);
  EXPECT_EQ(r.getBasisStatusEl(0, ObjectKind::objectives, BasisStatusCode::isFree, 0), -2);
  EXPECT_EQ(r.getOtherObjectiveResultObjIdx(0, 0, 0), -2);
  EXPECT_EQ(r.getOtherVariableResultEnumerationValue(0, 1, 0), "var set");
  EXPECT_EQ(r.getOtherVariableResultEnumerationDescription(0, 1, 0), "var members");
  EXPECT_EQ(r.getOtherVariableResultEnumerationNumberOfEl(0, 1, 0), 2);
  EXPECT_EQ(r.getOtherVariableResultEnumerationEl(0, 1, 0, 1), 2);
  EXPECT_EQ(r.getOtherObjectiveResultEnumerationValue(0, 1, 0), "obj set");
  EXPECT_EQ(r.getOtherObjectiveResultEnumerationDescription(0, 1, 0), "obj members");
  EXPECT_EQ(r.getOtherObjectiveResultEnumerationNumberOfEl(0, 1, 0), 2);
  EXPECT_EQ(r.getOtherObjectiveResultEnumerationEl(0, 1, 0, 1), -1);
  EXPECT_EQ(r.getOtherConstraintResultEnumerationValue(0, 1, 0), "con set");
  EXPECT_EQ(r.getOtherConstraintResultEnumerationDescription(0, 1, 0), "con members");
  EXPECT_EQ(r.getOtherConstraintResultEnumerationNumberOfEl(0, 1, 0), 1);
  EXPECT_EQ(r.getOtherConstraintResultEnumerationEl(0, 1, 0, 0), 0);
}

TEST(ResultGetters, AbsentPartsHaveFixedAnswers) {
  const QVResult none;
  expectAbsent(runAnswers(none));
  EXPECT_EQ(none.getTimeValue(), 0);
  EXPECT_THAT(none.getTimingInfoValue(0), IsNan());
  EXPECT_EQ(none.getSolutionNumber(), 0);
  EXPECT_EQ(none.getSolutionMessage(0), "there is no solution");

  QVResult r = fullResult();
  expectAbsent(solutionAnswers(r, 1));
  EXPECT_THAT((std::array{r.getVarValue(1, 0), r.getObjValue(1, 0), r.getDualValue(1, 0)}),
              testing::Each(IsNan()));
  EXPECT_EQ(r.getObjValueIdx(1, 0), 0);
  EXPECT_EQ(r.getOtherObjectiveResultObjIdx(1, 0, 0), 0);
  EXPECT_EQ(r.getOtherObjectiveResultObjIdx(0, 1, 0), -1);
  EXPECT_EQ(r.getSolutionSubstatusDescription(0, 1), "");

  // Most lists without entries count as absent, whatever the position.
  r.setNumberOfOtherObjectiveResults(1, 0);
  r.setNumberOfSolutionSubstatuses(1, 0);
  r.setNumberOfOtherSolutionResults(1, 1);
  EXPECT_EQ(r.getNumberOfOtherObjectiveResults(1), -1);
  EXPECT_EQ(r.getOtherObjectiveResultName(1, 5), "");
  EXPECT_EQ(r.getSolutionSubstatusType(1, 5), "");
  EXPECT_EQ(r.getOtherSolutionResultItem(1, 0, 5), "");

  r.optimization->solution[1].reset();
  EXPECT_EQ(r.getSolutionTargetObjectiveIdx(1), 0);
  EXPECT_EQ(r.getBasisStatusNumberOfEl(1, 4, 1), -1);
}

TEST(ResultGetters, ErrorsNameThePositionOrPartAndTheGetter) {
  QVResult r = fullResult();
  r.setNumberOfOtherVariableResults(1, 0);
  r.optimization->solution[0]->objectives->numberOfOtherObjectiveResults = 3;
  r.optimization->otherSolverOutput->solverOutput[0] = {};
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[] { QVResult().getSolutionStatusType(0); }, "No solution defined"},
      {[&] { r.getOtherGeneralResultName(1); },
       "idx is outside of range in routine getOtherGeneralResultName()"},
      {[&] { r.getTimingInfoValue(-1); },
       "idx is outside of range in routine getTimingInfoValue()"},
      {[&] { r.getSolutionStatus(2); },
       "solIdx is outside of range in routine getSolutionStatus()"},
      {[&] { r.getSolutionSubstatusType(0, 1); },
       "solution substatus index is outside of range in routine getSolutionSubstatusType()"},
      {[&] { r.getVarValueName(0, 3); }, "varIdx is outside of range in routine getVarValueName()"},
      {[&] { r.getObjValue(0, -1); }, "objIdx is outside of range in routine getObjValue()"},
      {[&] { r.getOtherConstraintResultCon(0, 0, 1); },
       "conIdx is outside of range in routine getOtherConstraintResultCon()"},
      {[&] { r.getOtherVariableResultVar(0, 2, 0); },
       "otherIdx is outside of range in routine getOtherVariableResultVar()"},
      {[&] { r.getAnOtherVariableResultNumberOfVar(0, 2); },
       "other variables result index is outside of range in routine "
       "getAnOtherVariableResultNumberOfVar()"},
      {[&] { r.getSolverOutputItem(0, 0); },
       "itemIdx is outside of range in routine getSolverOutputItem()"},
      {[&] { r.getOtherVariableResultEnumerationValue(1, 0, 0); },
       "otherIdx is outside of range in routine getOtherVariableResultEnumerationValue()"},
      {[&] { r.getOtherVariableResultEnumerationEl(0, 1, 1, 0); },
       "enumIdx is outside of range in routine getOtherVariableResultEnumerationEl()"},
      {[&] { r.getOtherConstraintResultEnumerationValue(1, 0, 0); },
       "constraints result never defined in routine getOtherConstraintResultEnumerationValue()"},
      {[&] { r.getOtherObjectiveResultEnumerationValue(0, 2, 0); },
       "other variable result never defined in routine getOtherObjectiveResultEnumerationValue()"},
      {[&] { r.getOtherVariableResultEnumerationValue(0, 0, 0); },
       "enumerations array never defined in routine getOtherVariableResultEnumerationValue()"},
      {[&] { r.getBasisStatusEl(1, 2, 1, 0); },
       "objectives result never defined in routine getBasisStatusEl()"},
      {[&] { r.getBasisStatusEl(1, 1, 1, 0); },
       "basis status never defined in routine getBasisStatusEl()"},
      {[&] { r.getBasisStatusEl(0, 1, 1, 3); },
       "Attempting to access undefined memory in IntVector::getEl(j)"},
      {[&] { r.getBasisStatusEl(0, 0, 1, 0); },
       "target object not implemented in getBasisStatusEl"},
      {[&] { r.getBasisStatusNumberOfEl(1, 4, 1); },
       "target object not implemented in getBasisStatusNumberOfEl"},
  };
  for (const auto& [call, message] : cases) EXPECT_EQ(errorOf(call), message);
}

TEST(ResultGetters, OnlyAnOptimalSolutionHasAnOptimalObjectiveValue) {
  EXPECT_EQ(errorOf([] { QVResult().getOptimalObjValue(-1, 0); }),
            "No optimization or solution object defined");
  QVResult r = fullResult();
  EXPECT_EQ(r.getOptimalObjValue(-2, 0), 8);

  const auto expectNone = [&](int objIdx, int solIdx, const char* why) {
    EXPECT_EQ(errorOf([&] { r.getOptimalObjValue(objIdx, solIdx); }),
              "There is no optimal solution")
        << why;
  };
  expectNone(-1, 0, "not the target");
  expectNone(-1, 2, "no such solution");
  expectNone(-1, 1, "no status");
  r.setSolutionStatusType(1, "optimal");
  expectNone(-1, 1, "no values");
  r.setSolutionStatusType(0, "feasible");
  expectNone(-2, 0, "not optimal");
  r.setSolutionStatusType(0, "globallyOptimal");
  r.setSolutionTargetObjectiveIdx(0, -3);
  expectNone(-3, 0, "beyond the values");
}

TEST(ResultGetters, OptimalValuesComeOnceAndStayValid) {
  QVResult r = fullResult();
  const std::vector<IndexValuePair*> first = r.getOptimalPrimalVariableValues(0);
  for (int call = 0; call < 100; ++call) ASSERT_EQ(r.getOptimalPrimalVariableValues(0).size(), 3);
  EXPECT_THAT(*first.at(2), testing::FieldsAre(2, -2.25));
  EXPECT_THAT(*r.getOptimalDualVariableValues(0).at(0), testing::FieldsAre(0, 9));

  r.setSolutionStatusType(0, "bestSoFar");
  for (const int solIdx : {0, 1, 2}) EXPECT_TRUE(r.getOptimalPrimalVariableValues(solIdx).empty());
}

}  // namespace
}  // namespace qv
