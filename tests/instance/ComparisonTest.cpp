/*
 * Compares pairs of instances and checks both the verdict of IsEqual and the trace it prints on
 * the way. The tests build two equal objects, change the second where a difference is wanted, and
 * capture the output. Expected traces are put together by started, one line for each object
 * entered, so they pin the order of the visit and the place where it ends.
 */
#include "instance/Comparison.h"

#include <functional>

#include "ModelBuilding.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using testing::EndsWith;

// Gives each collection that the trace names at least one entry, so that the comparison descends
// into it. The column starts {0, 1, 1} put one value, 2, in the column of variable 0 and leave
// that of variable 1 empty.
void build(QVInstance& instance) {
  test::setSize(instance, 2, 1, 1);
  instance.addObjective(-1, "cost", "min", 0, QVNaN(), test::sparse({0}, {1}));
  test::setMatrix(instance, true, {0, 1, 1}, {0}, {2});
  test::addQuadraticTerm(instance, {0, 0, 1, 3});
  test::addExpression(instance, 0, makeVariable(0));
}

std::string started(const std::vector<std::string>& classNames) {
  std::string trace;
  for (const std::string& name : classNames) trace += "Start comparing in " + name + "\n";
  return trace;
}

TEST(Comparison, VisitsEveryObjectButTheTimeDomain) {
  QVInstance first;
  QVInstance second;
  build(first);
  build(second);
  second.setTimeDomainInterval(0, 1);
  EXPECT_EQ(
      test::outputOf([&] { EXPECT_TRUE(first.IsEqual(second)); }),
      started({"QVInstance", "InstanceData", "Variables", "Variable", "Variable", "Objectives",
               "Objective", "ObjCoef", "Constraints", "Constraint", "LinearConstraintCoefficients",
               "QuadraticCoefficients", "QuadraticTerm", "NonlinearExpressions", "Nl"}));
}

TEST(Comparison, StopsAtTheFirstDifference) {
  using Data = InstanceData;
  // Each change touches one object of the second instance. The lines expected last name the object
  // where the difference shows.
  const struct {
    std::function<void(Data&)> change;
    std::string lastLines;
  } cases[] = {
      {[](Data& d) { d.variables->var[0]->name = "x"; }, started({"Variables", "Variable"})},
      {[](Data& d) { d.variables->var[1].reset(); },
       started({"Variable", "Variable"}) + "Second object is NULL, first is not\n"},
      {[](Data& d) { d.objectives->obj[0]->weight = 1; }, started({"Objective"})},
      {[](Data& d) { d.objectives->obj[0]->coef[0].value = 2; }, started({"ObjCoef"})},
      {[](Data& d) { d.constraints->numberOfConstraints = 0; }, started({"Constraints"})},
      {[](Data& d) { d.constraints->con[0]->constant = 1; }, started({"Constraint"})},
      {[](Data& d) { d.linearConstraintCoefficients->value.el[0] = 5; },
       started({"LinearConstraintCoefficients"})},
      {[](Data& d) { d.quadraticCoefficients->qTerm[0].idxTwo = 0; }, started({"QuadraticTerm"})},
      {[](Data& d) { d.nonlinearExpressions->nl[0].expressionTree->root = makeNumber(0); },
       started({"Nl"})},
  };
  for (const auto& c : cases) {
    QVInstance first;
    QVInstance second;
    build(first);
    build(second);
    c.change(second.instanceData);
    // Matching the end is enough to prove the stop: a comparison that went on would print further
    // lines.
    EXPECT_THAT(test::outputOf([&] { EXPECT_FALSE(first.IsEqual(second)); }),
                EndsWith(c.lastLines));
  }
}

TEST(Comparison, LooksOnlyAtTheEntriesThatTheCountsDeclare) {
  Objective first;
  Objective second;
  first.numberOfObjCoef = second.numberOfObjCoef = 1;
  first.coef = {{0, 1}};
  second.coef = {{0, 1}, {1, 2}};
  Constraints none;
  Constraints emptySlot;
  emptySlot.con.resize(1);
  test::outputOf([&] {
    EXPECT_TRUE(first.IsEqual(second));
    EXPECT_TRUE(none.IsEqual(emptySlot));
  });
}

TEST(Comparison, AbsentObjectsAndNaN) {
  Variable variable;
  variable.lb = QVNaN();
  const Variable* absent = nullptr;
  const std::string trace = test::outputOf([&] {
    EXPECT_FALSE(variable.IsEqual(variable));
    EXPECT_TRUE(IsEqual(absent, absent));
    EXPECT_FALSE(IsEqual(absent, &variable));
  });
  // The class name is printed before the null check, so even two absent objects leave a line. NaN
  // makes a variable unequal to itself.
  EXPECT_EQ(trace, started({"Variable", "Variable", "Variable"}) +
                       "First object is NULL, second is not\n");
}

}  // namespace
}  // namespace qv
