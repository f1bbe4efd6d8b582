/*
 * Checks which differences IsEqual sees in the option records and which it passes over. The first
 * two tests hand pointers to members to expectCompared, which changes one member at a time in a
 * fresh record through the change overload for that member's type. The last two build lists and
 * whole options by hand, to fix how order, counts, cached results and zeros are treated. A member
 * added to a record is covered once it is added to the list here.
 */
#include "OptionTestSupport.h"

namespace qv::test {
namespace {

// The change overloads take non-const references, which allow no conversion between number types,
// so a member picks the overload of its own type. A member of a type without an overload does not
// compile.
void change(std::string& text) { text += 'x'; }
void change(int& number) { number += 10; }
// Assigning instead of adding matters for a member that starts as NaN or infinite, because adding
// 10 would leave it as it was.
void change(double& number) { number = 10; }
void change(bool& flag) { flag = !flag; }
template <class Part>
void change(std::optional<Part>& part) {
  // The part is created with its default content, so its mere presence has to count as a
  // difference.
  part.emplace();
}

/// Checks that a new record differs from one in which any one of the members was changed.
template <class Record>
void expectCompared(auto... members) {
  int position = 0;
  // The lambda is generic because the members differ in type. The comma fold below calls it from
  // left to right, so the position matches the order of the arguments.
  const auto check = [&](auto member) {
    // A fresh record for each member keeps an earlier change from hiding a member that is not
    // compared.
    Record changed;
    change(changed.*member);
    ++position;
    // Comparing with a copy shows that equality goes by content and not by the address of a part.
    EXPECT_TRUE(changed.IsEqual(Record(changed)));
    // A pointer to member has no printable name, so a failure reports the record type and the
    // position, counted from 1.
    EXPECT_FALSE(changed.IsEqual(Record())) << typeid(Record).name() << ", member " << position;
  };
  (check(members), ...);
}

TEST(OptionEquality, SeesEveryMemberOfTheRequest) {
  expectCompared<QVOption>(&QVOption::optionHeader, &QVOption::general, &QVOption::system,
                           &QVOption::service, &QVOption::job, &QVOption::optimization);
  expectCompared<GeneralOption>(
      &GeneralOption::serviceURI, &GeneralOption::serviceName, &GeneralOption::instanceName,
      &GeneralOption::instanceLocation, &GeneralOption::jobID, &GeneralOption::solverToInvoke,
      &GeneralOption::license, &GeneralOption::userName, &GeneralOption::password,
      &GeneralOption::contact, &GeneralOption::otherOptions);
  expectCompared<InstanceLocationOption>(&InstanceLocationOption::locationType,
                                         &InstanceLocationOption::value);
  expectCompared<ContactOption>(&ContactOption::transportType, &ContactOption::value);
  expectCompared<SystemOption>(&SystemOption::minDiskSpace, &SystemOption::minMemorySize,
                               &SystemOption::minCPUSpeed, &SystemOption::minCPUNumber,
                               &SystemOption::otherOptions);
  expectCompared<ServiceOption>(&ServiceOption::type, &ServiceOption::otherOptions);
  expectCompared<JobOption>(
      &JobOption::maxTime, &JobOption::requestedStartTime, &JobOption::dependencies,
      &JobOption::requiredDirectories, &JobOption::requiredFiles, &JobOption::directoriesToMake,
      &JobOption::filesToMake, &JobOption::inputDirectoriesToMove, &JobOption::inputFilesToMove,
      &JobOption::outputFilesToMove, &JobOption::outputDirectoriesToMove, &JobOption::filesToDelete,
      &JobOption::directoriesToDelete, &JobOption::processesToKill, &JobOption::otherOptions);
  expectCompared<OtherOption>(&OtherOption::name, &OtherOption::value, &OtherOption::description);
  expectCompared<PathPair>(&PathPair::from, &PathPair::to, &PathPair::makeCopy);
}

TEST(OptionEquality, SeesEveryMemberOfTheOptimizationPart) {
  expectCompared<OptimizationOption>(
      &OptimizationOption::numberOfVariables, &OptimizationOption::numberOfObjectives,
      &OptimizationOption::numberOfConstraints, &OptimizationOption::variables,
      &OptimizationOption::objectives, &OptimizationOption::constraints,
      &OptimizationOption::solverOptions);
  // The counts are changed while their lists stay empty, so each count has to be compared in its
  // own right.
  expectCompared<VariableOption>(
      &VariableOption::numberOfOtherVariableOptions, &VariableOption::initialVariableValues,
      &VariableOption::initialVariableValuesString, &VariableOption::initialBasisStatus,
      &VariableOption::integerVariableBranchingWeights,
      &VariableOption::sosVariableBranchingWeights);
  expectCompared<ObjectiveOption>(
      &ObjectiveOption::numberOfOtherObjectiveOptions, &ObjectiveOption::initialObjectiveValues,
      &ObjectiveOption::initialObjectiveBounds, &ObjectiveOption::initialBasisStatus);
  expectCompared<ConstraintOption>(
      &ConstraintOption::numberOfOtherConstraintOptions, &ConstraintOption::initialConstraintValues,
      &ConstraintOption::initialDualValues, &ConstraintOption::initialBasisStatus);
  expectCompared<InitVarValue>(&InitVarValue::idx, &InitVarValue::name, &InitVarValue::value);
  expectCompared<InitVarValueString>(&InitVarValueString::idx, &InitVarValueString::name,
                                     &InitVarValueString::value);
  expectCompared<BranchingWeight>(&BranchingWeight::idx, &BranchingWeight::name,
                                  &BranchingWeight::value);
  expectCompared<InitObjBound>(&InitObjBound::idx, &InitObjBound::name, &InitObjBound::lbValue,
                               &InitObjBound::ubValue);
  expectCompared<InitDualVarValue>(&InitDualVarValue::idx, &InitDualVarValue::name,
                                   &InitDualVarValue::lbDualValue, &InitDualVarValue::ubDualValue);
  expectCompared<SOSWeights>(&SOSWeights::sosIdx, &SOSWeights::groupWeight,
                             &SOSWeights::numberOfVar);
  expectCompared<OtherVarOption>(&OtherVarOption::idx, &OtherVarOption::name,
                                 &OtherVarOption::value, &OtherVarOption::lbValue,
                                 &OtherVarOption::ubValue);
  expectCompared<OtherVariableOption>(
      &OtherVariableOption::name, &OtherVariableOption::value, &OtherVariableOption::solver,
      &OtherVariableOption::category, &OtherVariableOption::type, &OtherVariableOption::description,
      &OtherVariableOption::numberOfVar, &OtherVariableOption::numberOfEnumerations);
  // The items of a solver option are not listed here, because equality leaves them out, as the
  // last test shows.
  expectCompared<SolverOption>(&SolverOption::name, &SolverOption::value, &SolverOption::solver,
                               &SolverOption::category, &SolverOption::type,
                               &SolverOption::description);
}

TEST(OptionEquality, ComparesListsInOrderAndOnlyTheEntriesThatExist) {
  Processes a;
  a.setProcess(2, Texts{"x", "y"});
  Processes b = a;
  // Both lists now hold the same entries in a different order, which must count as a difference.
  std::swap(b.process[0], b.process[1]);
  EXPECT_FALSE(a.IsEqual(b));
  // The count stays at 2 and the first entries agree, so the missing second entry alone makes the
  // difference. It is checked from both sides, since either list may be the shorter one.
  b.process = {"x"};
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_FALSE(b.IsEqual(a));
  // With both counts at 0 the leftover entries, two in one list and one in the other, no longer
  // matter.
  a.numberOfProcesses = b.numberOfProcesses = 0;
  EXPECT_TRUE(a.IsEqual(b));
}

TEST(OptionEquality, LeavesOutDenseResultsItemsSomeEnumerationsAndNumbersThatAreZero) {
  QVOption a;
  a.setNumberOfVariables(5);
  a.setAnotherInitVarValue(0, 0.0);
  a.setAnotherSolverOption("n", "", "", "", "", "");
  a.setAnOtherObjectiveOption({});
  a.setAnOtherConstraintOption({});

  QVOption b = a;
  // The call is made for its side effect: the dense result it leaves in b must not affect
  // equality.
  b.getInitVarValuesDense();
  // One option now says 5 variables and the other 0, and they must still compare as equal.
  b.setNumberOfVariables(0);
  // Replaces the value 0.0 at index 0 by -0.0, which compares equal to it.
  b.setInitVarValuesDense(Doubles{-0.0});
  // Same name and empty texts as in the other option, but with an item that the other one lacks.
  b.setSolverOptionContent(0, 1, "n", "", "", "", "", "", Texts{"item"});
  b.setOtherObjectiveOptionAttributes(0, 0, 1, "", "", "", "", "string", "");
  b.setOtherConstraintOptionAttributes(0, 0, 1, "", "", "", "", "string", "");
  EXPECT_TRUE(a.IsEqual(b));
  // The differences sit on one side, so the comparison is made in both directions.
  EXPECT_TRUE(b.IsEqual(a));
}

}  // namespace
}  // namespace qv::test
