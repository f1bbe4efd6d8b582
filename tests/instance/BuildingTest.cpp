/*
 * Checks how an instance is built through its setters: one entry at a time, in bulk, and from
 * slices of arrays. Counts come first, because they create the slots that entries are put into.
 * Bad indexes and slices are refused with false, while a bulk setter called with the wrong count
 * or without its object throws. Some refusals come after part of the data has been stored, so
 * false does not always mean that nothing changed.
 */
#include <climits>

#include "ModelBuilding.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using test::errorOf;
using test::setSize;
using test::sparse;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsNan;
using Texts = std::vector<std::string>;

TEST(Building, EntriesGoIntoTheirSlots) {
  QVInstance instance;
  // No count has been set yet, so there is no slot 0 to fill.
  EXPECT_FALSE(instance.addVariable(0, "early", 0, 1, 'C'));
  EXPECT_FALSE(instance.setVariableNumber(-1));
  ASSERT_TRUE(instance.setVariableNumber(2) && instance.setObjectiveNumber(2) &&
              instance.setConstraintNumber(1));
  for (int index : {INT_MIN, -3, 2, INT_MAX}) {
    EXPECT_FALSE(instance.addVariable(index, "", 0, 1, 'C'));
    EXPECT_FALSE(instance.addObjective(index, "", "min", 0, 1, {}));
    EXPECT_FALSE(instance.addConstraint(index, "", 0, 1, 0));
  }
  // Objectives are numbered downwards from -1, so 0 is no objective although it is a valid
  // variable or constraint.
  EXPECT_FALSE(instance.addObjective(0, "", "min", 0, 1, {}));

  EXPECT_TRUE(instance.addVariable(1, "y", -1, 10, 'J'));
  // The unknown type 'X' is stored as 'C', and the call still succeeds.
  EXPECT_TRUE(instance.addVariable(0, "x", 2, 3, 'X'));
  EXPECT_TRUE(instance.addConstraint(0, "c", -QVDBL_MAX, 5, 2));
  // Index -2 means slot 1, so "gain" comes second in the lists below although it is added first.
  EXPECT_TRUE(instance.addObjective(-2, "gain", "max", 7, .5, sparse({1}, {4})));
  // "MAX" in capitals is refused, but only after the name is stored. The slot keeps "min",
  // constant 0, a NaN weight and no coefficients.
  EXPECT_FALSE(instance.addObjective(-1, "shout", "MAX", 7, .5, sparse({1}, {4})));

  EXPECT_THAT(instance.getVariableNames(), ElementsAre("x", "y"));
  EXPECT_THAT(instance.getVariableTypes(), ElementsAre('C', 'J'));
  EXPECT_THAT(instance.getVariableLowerBounds(), ElementsAre(2, -1));
  EXPECT_THAT(instance.getVariableUpperBounds(), ElementsAre(3, 10));
  EXPECT_THAT(instance.getConstraintNames(), ElementsAre("c"));
  EXPECT_THAT(instance.getConstraintLowerBounds(), ElementsAre(-QVDBL_MAX));
  EXPECT_THAT(instance.getConstraintUpperBounds(), ElementsAre(5));
  EXPECT_THAT(instance.getConstraintConstants(), ElementsAre(2));
  EXPECT_THAT(instance.getObjectiveNames(), ElementsAre("shout", "gain"));
  EXPECT_THAT(instance.getObjectiveMaxOrMins(), ElementsAre("min", "max"));
  EXPECT_THAT(instance.getObjectiveConstants(), ElementsAre(0, 7));
  EXPECT_THAT(instance.getObjectiveWeights(), ElementsAre(IsNan(), .5));
  // One row for each objective and one column for each variable: the 4 belongs to variable 1 of
  // "gain".
  EXPECT_THAT(instance.getDenseObjectiveCoefficients(),
              ElementsAre(ElementsAre(0, 0), ElementsAre(0, 4)));
}

TEST(Building, ANewCountKeepsVariablesButNotObjectives) {
  QVInstance instance;
  setSize(instance, 1, 1, 1);
  // The variable count grows from 1 to 3 and slot 0 keeps its entry. The objective count stays 1,
  // yet its slot is emptied, so objectives have to be added again after this call.
  ASSERT_TRUE(instance.setVariableNumber(3) && instance.setObjectiveNumber(1) &&
              instance.setConstraintNumber(0));
  EXPECT_TRUE(instance.instanceData.variables->var[0]);
  EXPECT_TRUE(instance.addVariable(2, "", 0, 1, 'B'));
  EXPECT_FALSE(instance.instanceData.objectives->obj[0]);
  EXPECT_THAT(instance.instanceData.constraints->con, IsEmpty());
}

TEST(Building, BulkSettersFillTheFieldsThatAreGiven) {
  QVInstance instance;
  setSize(instance, 2, 2, 2);
  const Texts names = {"a", "b"};
  const std::vector<double> low = {1, 2};
  const std::vector<double> high = {3, 4};
  // An empty argument means "not given": the lower bounds keep their default 0. The unknown type
  // '?' becomes 'C' here as well.
  ASSERT_TRUE(instance.setVariables(2, names, {}, high, std::vector{'?', 'I'}));
  ASSERT_TRUE(instance.setConstraints(2, names, low, {}, high));
  ASSERT_TRUE(instance.setObjectives(2, names, Texts{"max", "min"}, low, high,
                                     std::vector{SparseVector(), sparse({0}, {9})}));
  // One name for two variables is refused before any name changes, as the next check shows.
  EXPECT_FALSE(instance.setVariables(2, Texts{"too few"}, {}, {}, {}));

  EXPECT_THAT(instance.getVariableNames(), ElementsAre("a", "b"));
  EXPECT_THAT(instance.getVariableLowerBounds(), ElementsAre(0, 0));
  EXPECT_THAT(instance.getVariableUpperBounds(), ElementsAre(3, 4));
  EXPECT_THAT(instance.getVariableTypes(), ElementsAre('C', 'I'));
  EXPECT_THAT(instance.getConstraintLowerBounds(), ElementsAre(1, 2));
  EXPECT_THAT(instance.getConstraintUpperBounds(), ElementsAre(QVDBL_MAX, QVDBL_MAX));
  EXPECT_THAT(instance.getConstraintConstants(), ElementsAre(3, 4));
  EXPECT_THAT(instance.getObjectiveMaxOrMins(), ElementsAre("max", "min"));
  EXPECT_THAT(instance.getObjectiveConstants(), ElementsAre(1, 2));
  EXPECT_THAT(instance.getObjectiveWeights(), ElementsAre(3, 4));
  // The counts come from the sparse vectors themselves, the first of which is empty.
  EXPECT_THAT(instance.getObjectiveCoefficientNumbers(), ElementsAre(0, 1));
}

TEST(Building, BulkSettersRefuseOrThrow) {
  QVInstance instance;
  setSize(instance, 2, 2, 2);
  // A count of 0 is refused for variables but accepted for constraints.
  EXPECT_FALSE(instance.setVariables(0, {}, {}, {}, {}));
  EXPECT_TRUE(instance.setConstraints(0, {}, {}, {}, {}));
  // "max" is already stored when "most" is refused, and the constants, which would follow, stay at
  // 0.
  EXPECT_FALSE(instance.setObjectives(2, {}, Texts{"max", "most"}, std::vector{1., 1.}, {}, {}));
  EXPECT_THAT(instance.getObjectiveMaxOrMins(), ElementsAre("max", "min"));
  EXPECT_THAT(instance.getObjectiveConstants(), ElementsAre(0, 0));

  // Called twice: first while each object holds 2 entries and the count 3 does not match, then
  // after the objects are gone, when the message changes.
  const auto errors = [&] {
    return Texts{errorOf([&] { instance.setVariables(3, {}, {}, {}, {}); }),
                 errorOf([&] { instance.setObjectives(3, {}, {}, {}, {}, {}); }),
                 errorOf([&] { instance.setConstraints(3, {}, {}, {}, {}); })};
  };
  EXPECT_THAT(errors(), ElementsAre("input number of variables not equal to number in class",
                                    "input number of objective not equal to number in class",
                                    "input number of constraints not equal to number in class"));
  instance.instanceData.variables.reset();
  instance.instanceData.objectives.reset();
  instance.instanceData.constraints.reset();
  EXPECT_THAT(errors(), ElementsAre("There is no variables object", "there is no objectives object",
                                    "there is no constraints object"));
}

TEST(Building, TheMatrixAdoptsWholeArraysAndCopiesSlices) {
  QVInstance instance;
  // The reference is taken before the calls and read after them, so the setter has to fill this
  // object and not put another in its place.
  const LinearConstraintCoefficients& matrix = *instance.instanceData.linearConstraintCoefficients;
  // Both ends of a slice are inclusive, so two values run from 0 to 1 and their three starts from
  // 0 to 2.
  const auto set = [&](int count, int valuesEnd, int startsBegin, int startsEnd) {
    return instance.setLinearConstraintCoefficients(count, true, {1, 2}, 0, valuesEnd, {0, 0}, 0,
                                                    count - 1, {0, 1, 2}, startsBegin, startsEnd);
  };
  // In turn: one value for a count of 2, an end beyond the two values, a single start, a slice
  // that begins at -1, and one that ends after the last start.
  EXPECT_FALSE(set(2, 0, 0, 2));
  EXPECT_FALSE(set(3, 2, 0, 2));
  EXPECT_FALSE(set(2, 1, 1, 1));
  EXPECT_FALSE(set(2, 1, -1, 2));
  EXPECT_FALSE(set(2, 1, 0, 3));
  // With a count of 0 the slices do not matter, and the matrix is left without values.
  EXPECT_TRUE(set(0, 1, 0, 2));
  EXPECT_EQ(matrix.numberOfValues, 0);

  std::vector<double> values = {1, 2};
  const double* memory = values.data();
  // The values slice spans its whole vector, so the buffer is taken over and the address stays the
  // same. The other two drop their 9 and are copied. False means row major, so the indexes are
  // columns and rowIdx stays empty.
  ASSERT_TRUE(instance.setLinearConstraintCoefficients(2, false, std::move(values), 0, 1, {0, 1, 9},
                                                       0, 1, {9, 0, 1, 2}, 1, 3));
  EXPECT_EQ(matrix.value.el.data(), memory);
  EXPECT_THAT(matrix.start.el, ElementsAre(0, 1, 2));
  EXPECT_THAT(matrix.colIdx.el, ElementsAre(0, 1));
  EXPECT_THAT(matrix.rowIdx.el, IsEmpty());
}

TEST(Building, QuadraticTermsComeFromASlice) {
  QVInstance instance;
  setSize(instance, 6, 1, 2);
  const std::vector rows = {0, 1, -1};
  const std::vector one = {0, 1, 2};
  const std::vector two = {3, 4, 5};
  const std::vector coefs = {.5, 1.5, 2.5};
  // The slice must hold exactly the given count and lie within the arrays: 0 to 2 is three terms
  // for a count of 2, and 2 to 3 passes the end.
  EXPECT_FALSE(instance.setQuadraticTerms(2, rows, one, two, coefs, 0, 2));
  EXPECT_FALSE(instance.setQuadraticTerms(2, rows, one, two, coefs, 2, 3));
  ASSERT_TRUE(instance.setQuadraticTerms(2, rows, one, two, coefs, 1, 2));
  const QuadraticTerms& terms = *instance.getQuadraticTerms();
  EXPECT_THAT(terms.termIdx, ElementsAre(1, -1));
  EXPECT_THAT(terms.termIdxOne, ElementsAre(1, 2));
  EXPECT_THAT(terms.termIdxTwo, ElementsAre(4, 5));
  EXPECT_THAT(terms.termCoef, ElementsAre(1.5, 2.5));

  // An end of -1 is the empty slice, and a count of 0 removes the terms set before.
  ASSERT_TRUE(instance.setQuadraticTerms(0, {}, {}, {}, {}, 0, -1));
  EXPECT_FALSE(instance.instanceData.quadraticCoefficients);
  // The three terms lie in rows 0, 1 and -1, the last being the objective, so each gets its own
  // expression. Row -1 takes the third entry of each array: 2.5, x_2 and x_5.
  ASSERT_TRUE(instance.setQuadraticTermsInNonlinearExpressions(3, rows, one, two, coefs));
  EXPECT_EQ(instance.getNumberOfNonlinearExpressions(), 3);
  EXPECT_EQ(instance.getNonlinearExpressionTreeInInfix(-1), "((2.5*x_2)*x_5)");
}

}  // namespace
}  // namespace qv
