/*
 * Runs one shared sequence of calls against the setters that copy entries into a list, and
 * compares the refusal messages letter for letter. The template takes a pointer to the setter,
 * finds the entry type through the list's kList member and starts from an empty list; the test
 * supplies the names that the messages must contain.
 */
#include "OptionTestSupport.h"
#include "option/InitialBasisStatus.h"

namespace qv::test {
namespace {

/// Checks the two refusals of the setter that copies entries into a list.
template <class List>
void expectRefusals(bool (List::*set)(int,
                                      std::span<const typename decltype(List::kList)::EntryType>),
                    const std::string& usedName, const std::string& lengthName) {
  List list;
  const std::vector<typename decltype(List::kList)::EntryType> entries(1);
  EXPECT_EQ(refusalOf([&] { return (list.*set)(-1, entries); }),
            "length of " + lengthName + " array cannot be negative.");
  // Neither the refused negative length nor the empty call uses the list up, so the call with one
  // entry still succeeds. The && keeps the two calls in this order.
  EXPECT_TRUE((list.*set)(0, entries) && (list.*set)(1, entries));
  // The length is negative again, but the message is now about earlier use: that check comes
  // before the one on the length.
  EXPECT_EQ(refusalOf([&] { return (list.*set)(-1, entries); }),
            usedName + " array previously used.");
  EXPECT_EQ(list.*List::kList.count, 1);
}

TEST(OptionLists, AreSetOnlyOnceAndNameThemselvesWhenTheyRefuse) {
  expectRefusals(&OtherOptions::setOther, "otherOptions", "otherOptions");
  expectRefusals(&JobDependencies::setJobID, "jobID", "jobID");
  expectRefusals(&Processes::setProcess, "process", "process");
  expectRefusals<PathPairs>(&PathPairs::setPathPair, "pathPair", "pathPair");
  // The names may differ: a second use reports "InitVarValue array previously used.", a negative
  // length "length of var array cannot be negative."
  expectRefusals<InitVariableValues>(&InitVariableValues::setVar, "InitVarValue", "var");
  expectRefusals<InitVariableValuesString>(&InitVariableValuesString::setVar, "InitVarValueString",
                                           "var");
  expectRefusals<InitObjectiveValues>(&InitObjectiveValues::setObj, "InitObjValue", "obj");
  expectRefusals<InitObjectiveBounds>(&InitObjectiveBounds::setObj, "InitObjBound", "obj");
  expectRefusals<InitConstraintValues>(&InitConstraintValues::setCon, "InitConValue", "con");
  expectRefusals<InitDualVariableValues>(&InitDualVariableValues::setCon, "InitDualVarValue",
                                         "con");
  expectRefusals(&InitialBasisStatus::setVar, "InitBasStatus", "var");
  expectRefusals(&SOSVariableBranchingWeights::setSOS, "SOS", "sos");
  expectRefusals(&OtherVariableOption::setVar, "OtherVarOption", "<var>");
  expectRefusals(&OtherObjectiveOption::setObj, "OtherObjOption", "<obj>");
  expectRefusals(&OtherConstraintOption::setCon, "OtherConOption", "<con>");
  expectRefusals(&VariableOption::setOther, "otherVariableOptions", "<other>");
  expectRefusals(&ObjectiveOption::setOther, "otherObjectiveOptions", "<other>");
  expectRefusals(&ConstraintOption::setOther, "otherConstraintOptions", "<other>");
  expectRefusals(&SolverOptions::setSolverOptions, "solverOptions", "<solverOption>");
}

}  // namespace
}  // namespace qv::test
