#include "FullResult.h"

#include "common/Numbers.h"
#include "result/QVrLWriter.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv::test {

QVResult fullResult(const std::function<std::string(const char*)>& text) {
  QVResult r;
  const bool stored[] = {
      r.setResultHeader(text("name"), text("source"), text("description"), text("creator"),
                        text("licence")),
      r.setGeneralStatusType("warning"),
      r.setGeneralStatusDescription(text("a \"status\"")),
      r.setNumberOfGeneralSubstatuses(2),
      r.setGeneralSubstatusName(1, text("sub")),
      r.setGeneralSubstatusDescription(1, text("a \"sub\"")),
      r.setGeneralMessage(text("message")),
      r.setServiceURI(text("uri")),
      r.setServiceName(text("service")),
      r.setInstanceName(text("instance")),
      r.setJobID(text("job")),
      r.setSolverInvoked(text("solver")),
      r.setTimeStamp(text("stamp")),
      r.setNumberOfOtherGeneralResults(1),
      r.setOtherGeneralResultName(0, text("general name")),
      r.setOtherGeneralResultValue(0, text("general value")),
      r.setOtherGeneralResultDescription(0, text("general text")),

      r.setSystemInformation(text("system")),
      r.setAvailableDiskSpaceUnit("terabyte"),
      r.setAvailableDiskSpaceDescription(text("disk")),
      r.setAvailableDiskSpaceValue(1.5),
      r.setAvailableMemoryUnit("gigabyte"),
      r.setAvailableMemoryDescription(text("memory")),
      r.setAvailableMemoryValue(120),
      r.setAvailableCPUSpeedUnit("gigaflops"),
      r.setAvailableCPUSpeedDescription(text("speed")),
      r.setAvailableCPUSpeedValue(3),
      r.setAvailableCPUNumberDescription(text("cpus")),
      r.setAvailableCPUNumberValue(120),
      r.setNumberOfOtherSystemResults(1),
      r.setOtherSystemResultName(0, text("system name")),
      r.setOtherSystemResultValue(0, text("system value")),
      r.setOtherSystemResultDescription(0, text("system text")),

      r.setCurrentState("idle"),
      r.setCurrentJobCount(0),
      r.setTotalJobsSoFar(7),
      r.setTimeServiceStarted(text("started")),
      r.setServiceUtilization(0.25),
      r.setNumberOfOtherServiceResults(1),
      r.setOtherServiceResultName(0, text("service name")),
      r.setOtherServiceResultValue(0, text("service value")),
      r.setOtherServiceResultDescription(0, text("service text")),

      r.setJobStatus("killed"),
      r.setJobSubmitTime(text("submitted")),
      r.setScheduledStartTime(text("scheduled")),
      r.setActualStartTime(text("actual")),
      r.setJobEndTime(text("ended")),
      r.setTime(0.5),
      r.addTimingInformation(text("cpuTime"), text("input"), "tick", text("reading"), 12),
      r.setUsedDiskSpaceUnit("megabyte"),
      r.setUsedDiskSpaceDescription(text("used disk")),
      r.setUsedDiskSpaceValue(4),
      r.setUsedMemoryUnit("kilobyte"),
      r.setUsedMemoryDescription(text("used memory")),
      r.setUsedMemoryValue(5),
      r.setUsedCPUSpeedUnit("flops"),
      r.setUsedCPUSpeedDescription(text("used speed")),
      r.setUsedCPUSpeedValue(6),
      r.setUsedCPUNumberDescription(text("used cpus")),
      r.setUsedCPUNumberValue(2),
      r.setNumberOfOtherJobResults(1),
      r.setOtherJobResultName(0, text("job name")),
      r.setOtherJobResultValue(0, text("job value")),
      r.setOtherJobResultDescription(0, text("job text")),

      r.setVariableNumber(3),
      r.setObjectiveNumber(2),
      r.setConstraintNumber(1),
      r.setSolutionNumber(2),
      r.setSolutionTargetObjectiveIdx(0, -2),
      r.setSolutionTargetObjectiveName(0, text("target")),
      r.setSolutionWeightedObjectives(0, true),
      r.setSolutionStatus(0, "locallyOptimal", text("converged")),
      r.setNumberOfSolutionSubstatuses(0, 1),
      r.setSolutionSubstatusType(0, 0, "stoppedByLimit"),
      r.setSolutionSubstatusDescription(0, 0, text("limit")),
      r.setSolutionMessage(0, text("solved")),

      r.setPrimalVariableValuesDense(0, std::vector{QVDBL_MAX, 0.001, 0.0}),
      r.setVarValue(0, 2, 2, text("x\""), -2.25),
      r.setNumberOfVarValuesString(0, 1),
      r.setVarValueString(0, 0, 1, text("colour"), text("red")),
      r.setObjectiveValuesDense(0, std::vector{12.5, 0.0}),
      r.setObjValue(0, 1, -2, text("cost"), 8),
      r.setNumberOfDualValues(0, 1),
      r.setDualValue(0, 0, 0, text("row"), 9),
      r.setBasisStatus(0, ObjectKind::variables, BasisStatusCode::basic, std::vector{0, 1, 2}),
      r.setBasisStatus(0, ObjectKind::objectives, BasisStatusCode::isFree, std::vector{-2}),
      r.setBasisStatus(0, ObjectKind::constraints, BasisStatusCode::atUpper, std::vector{0}),

      r.setNumberOfOtherVariableResults(0, 2),
      r.setOtherVariableResultName(0, 0, text("var name")),
      r.setOtherVariableResultValue(0, 0, text("var value")),
      r.setOtherVariableResultDescription(0, 0, text("var text")),
      r.setOtherVariableResultNumberOfVar(0, 0, 1),
      r.setOtherVariableResultVarIdx(0, 0, 0, 2),
      r.setOtherVariableResultVarName(0, 0, 0, text("var label")),
      r.setOtherVariableResultVar(0, 0, 0, text("var entry")),
      r.setOtherVariableResultNumberOfEnumerations(0, 1, 1),
      r.setOtherOptionEnumeration(0, 1, ObjectKind::variables, 0, text("var set"),
                                  text("var members"), std::vector{0, 2}),

      r.setNumberOfOtherObjectiveResults(0, 2),
      r.setOtherObjectiveResultName(0, 0, text("obj name")),
      r.setOtherObjectiveResultValue(0, 0, text("obj value")),
      r.setOtherObjectiveResultDescription(0, 0, text("obj text")),
      r.setOtherObjectiveResultNumberOfObj(0, 0, 1),
      r.setOtherObjectiveResultObjIdx(0, 0, 0, -2),
      r.setOtherObjectiveResultObjName(0, 0, 0, text("obj label")),
      r.setOtherObjectiveResultObj(0, 0, 0, text("obj entry")),
      r.setOtherObjectiveResultNumberOfEnumerations(0, 1, 1),
      r.setOtherOptionEnumeration(0, 1, ObjectKind::objectives, 0, text("obj set"),
                                  text("obj members"), std::vector{-2, -1}),

      r.setNumberOfOtherConstraintResults(0, 2),
      r.setOtherConstraintResultName(0, 0, text("con name")),
      r.setOtherConstraintResultValue(0, 0, text("con value")),
      r.setOtherConstraintResultDescription(0, 0, text("con text")),
      r.setOtherConstraintResultNumberOfCon(0, 0, 1),
      r.setOtherConstraintResultConIdx(0, 0, 0, 0),
      r.setOtherConstraintResultConName(0, 0, 0, text("con label")),
      r.setOtherConstraintResultCon(0, 0, 0, text("con entry")),
      r.setOtherConstraintResultNumberOfEnumerations(0, 1, 1),
      r.setOtherOptionEnumeration(0, 1, ObjectKind::constraints, 0, text("con set"),
                                  text("con members"), std::vector{0}),

      r.setNumberOfOtherSolutionResults(0, 1),
      r.setOtherSolutionResultName(0, 0, text("\"extra\"")),
      r.setOtherSolutionResultCategory(0, 0, text("extra category")),
      r.setOtherSolutionResultDescription(0, 0, text("extra text")),
      r.setOtherSolutionResultNumberOfItems(0, 0, 2),
      r.setOtherSolutionResultItem(0, 0, 1, text("extra item")),

      r.setNumberOfSolverOutputs(1),
      r.setSolverOutputName(0, text("\"log\"")),
      r.setSolverOutputCategory(0, text("log category")),
      r.setSolverOutputDescription(0, text("log text")),
      r.setSolverOutputNumberOfItems(0, 2),
      r.setSolverOutputItem(0, 1, text("log item")),
  };
  EXPECT_THAT(stored, testing::Each(true));
  return r;
}

QVResult emptySolution() {
  QVResult result;
  result.setVariableNumber(3);
  result.setObjectiveNumber(2);
  result.setConstraintNumber(2);
  result.setSolutionNumber(1);
  return result;
}

std::string qvrlOf(const QVResult& result) {
  std::string text = QVrLWriter().writeQVrL(&result);
  EXPECT_TRUE(XmlDocument(text).wellFormed()) << text;
  return text;
}

}  // namespace qv::test
