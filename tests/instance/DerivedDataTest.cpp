/*
 * Builds small QVInstance documents and checks what the getters derive from them: counts by type,
 * dense and sparse coefficients, the two matrix orders and the printed model. Derived data is
 * computed on first request and then kept, so the order of setters and getters within a test is
 * part of what it checks. Setters fill instanceData, getters read it once, and later edits stay
 * invisible until initializeNonLinearStructures() takes the counts again. The last test feeds
 * inconsistent documents through printModel() and compares the error texts.
 */
#include <functional>

#include "ModelBuilding.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using test::errorOf;
using test::setMatrix;
using test::setSize;
using test::sparse;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(DerivedData, AnEmptyInstanceHasEmptyArrays) {
  QVInstance instance;
  EXPECT_THAT(instance.getVariableNames(), IsEmpty());
  EXPECT_THAT(instance.getDenseObjectiveCoefficients(), IsEmpty());
  EXPECT_THAT(instance.getConstraintTypes(), IsEmpty());
  // With no matrix stored, the major defaults to column (true), while both matrix getters return
  // null, so callers must test the pointer and not the flag.
  EXPECT_TRUE(instance.getLinearConstraintCoefficientMajor());
  EXPECT_EQ(instance.getLinearConstraintCoefficientsInColumnMajor(), nullptr);
  EXPECT_EQ(instance.getLinearConstraintCoefficientsInRowMajor(), nullptr);
  EXPECT_EQ(instance.getQuadraticTerms(), nullptr);
  EXPECT_EQ(instance.printModel(), "\nObjectives:\n\nConstraints:\n\nVariables:\n");
}

TEST(DerivedData, ClassifiesVariablesAndConstraints) {
  QVInstance instance;
  // One C, one B, two I, three D, four J and five S make 16 variables. The counts all differ, so
  // swapping two getters would show.
  const std::string types = "CBIIDDDJJJJSSSSS";
  setSize(instance, sizeOf(types), 0, 5);
  instance.setVariables(sizeOf(types), {}, {}, {}, types);
  // The bounds decide the type: equal bounds 3 and 3 give E, only an upper bound 7 gives L, only a
  // lower bound 2 gives G, no finite bound gives U, and two different finite bounds 1 and 2 give
  // R. Infinity is written as plus or minus QVDBL_MAX.
  instance.setConstraints(5, {}, std::vector<double>{3, -QVDBL_MAX, 2, -QVDBL_MAX, 1},
                          std::vector<double>{3, 7, QVDBL_MAX, QVDBL_MAX, 2}, {});
  EXPECT_EQ(instance.getNumberOfBinaryVariables(), 1);
  EXPECT_EQ(instance.getNumberOfIntegerVariables(), 2);
  EXPECT_EQ(instance.getNumberOfSemiContinuousVariables(), 3);
  EXPECT_EQ(instance.getNumberOfSemiIntegerVariables(), 4);
  EXPECT_EQ(instance.getNumberOfStringVariables(), 5);
  EXPECT_THAT(instance.getConstraintTypes(), ElementsAre('E', 'L', 'G', 'U', 'R'));
}

TEST(DerivedData, TheLaterOfTwoObjectiveCoefficientsHoldsEverywhere) {
  QVInstance instance;
  setSize(instance, 3, 2, 0);
  // Variable 2 is listed twice, with 1.5 and then 4. The last entry replaces the first, so the
  // result is 4 and not the sum 5.5.
  instance.addObjective(-1, "", "min", 0, 1, sparse({2, 0, 2}, {1.5, 3, 4}));
  instance.addObjective(-2, "", "min", 0, 1, sparse({0, 2}, {5, 6}));
  EXPECT_THAT(instance.getDenseObjectiveCoefficients(),
              ElementsAre(ElementsAre(3, 0, 4), ElementsAre(5, 0, 6)));
  // The count is taken after duplicates are merged: the first objective lists three entries but
  // yields two, ordered by variable index and not by their order in the document.
  EXPECT_THAT(instance.getObjectiveCoefficientNumbers(), ElementsAre(2, 2));
  EXPECT_THAT(instance.getObjectiveCoefficients()[0].values, ElementsAre(3, 4));
  EXPECT_EQ(instance.printModel(-1), "3*x_0 + 4*x_2\n");
}

TEST(DerivedData, TheStoredMajorIsAViewAndTheOtherIsConvertedOnce) {
  QVInstance instance;
  setSize(instance, 3, 0, 2);
  // Row major: row 0 holds 1 for x2 and 2 for x0, row 1 holds 3 for x2. Indexes within a row need
  // not be sorted.
  setMatrix(instance, false, {0, 2, 3}, {2, 0, 2}, {1, 2, 3});
  EXPECT_FALSE(instance.getLinearConstraintCoefficientMajor());
  const SparseMatrix* rows = instance.getLinearConstraintCoefficientsInRowMajor();
  // Equal data pointers prove that the stored order is handed out without copying the values.
  EXPECT_EQ(rows->values.data(),
            instance.instanceData.linearConstraintCoefficients->value.el.data());

  const SparseMatrix* columns = instance.getLinearConstraintCoefficientsInColumnMajor();
  const double* converted = columns->values.data();
  // Conversion gathers by column: x0 has 2 in row 0, x1 has nothing (hence the repeated start 1),
  // and x2 has 1 in row 0 and 3 in row 1.
  EXPECT_THAT(columns->starts, ElementsAre(0, 1, 1, 3));
  EXPECT_THAT(columns->indexes, ElementsAre(0, 0, 1));
  EXPECT_THAT(columns->values, ElementsAre(2, 1, 3));
  // The same address on a second request shows that the converted matrix is kept, so pointers into
  // it stay usable between calls.
  EXPECT_EQ(instance.getLinearConstraintCoefficientsInColumnMajor()->values.data(), converted);

  // Giving the document a new matrix must neither change nor free the arrays behind a view that
  // was handed out earlier.
  setMatrix(instance, false, {0, 1, 1}, {0}, {9});
  EXPECT_THAT(rows->values, ElementsAre(1, 2, 3));
}

TEST(DerivedData, FollowsTheDocumentOnlyUntilItIsFirstRead) {
  QVInstance instance;
  // Reading the name while it is still empty does not fix it, so the name set next is picked up.
  // Once "first" has been read, "second" is ignored.
  EXPECT_EQ(instance.getInstanceName(), "");
  instance.setInstanceName("first");
  instance.setInstanceSource("source");
  instance.setInstanceDescription("description");
  EXPECT_EQ(instance.getInstanceName(), "first");
  instance.setInstanceName("second");
  EXPECT_EQ(instance.getInstanceName(), "first");
  EXPECT_EQ(instance.getInstanceSource(), "source");
  EXPECT_EQ(instance.getInstanceDescription(), "description");

  // This read settles the variables at zero, which is why the count stays 0 after setSize() has
  // put two into the document.
  EXPECT_THAT(instance.getVariableTypes(), IsEmpty());
  setSize(instance, 2, 0, 0);
  EXPECT_EQ(instance.getVariableNumber(), 0);

  // The one operation that reads the counts again must not leave arrays of the old size.
  instance.initializeNonLinearStructures();
  EXPECT_EQ(instance.getVariableNumber(), 2);
  EXPECT_THAT(instance.getVariableTypes(), ElementsAre('C', 'C'));
}

TEST(DerivedData, AFaultyDocumentIsReportedAtEveryRequest) {
  using Q = QVInstance;
  // Shared by the three cases whose start arrays have the wrong length, decrease, or disagree with
  // the number of values.
  const std::string mismatch =
      "the arrays of the linear constraint coefficients do not match their counts";
  const struct {
    // Damages an instance that has 2 variables, 1 objective and 3 constraints, so valid variables
    // are 0 and 1, valid constraint rows 0 to 2, and the only objective row is -1.
    std::function<void(Q&)> spoil;
    std::string message;
  } cases[] = {
      {[](Q& q) { q.instanceData.constraints.reset(); },
       "data object undefined in method getConstraintNumber()"},
      {[](Q& q) { q.setVariableNumber(3); }, "processVariables(): var element was never defined"},
      {[](Q& q) { q.setObjectiveNumber(1); }, "processObjectives(): obj element was never defined"},
      {[](Q& q) { q.instanceData.constraints->numberOfConstraints = 4; },
       "processConstraints(): con element was never defined"},
      {[](Q& q) { q.instanceData.variables->var[1]->type = 'X'; }, "unknown variable type"},
      {[](Q& q) { q.instanceData.objectives->obj[0]->maxOrMin = "maximize"; },
       "wrong objective maxOrMin"},
      {[](Q& q) { q.instanceData.objectives->obj[0]->numberOfObjCoef = 2; },
       "objective coefficient number inconsistent with objective coefficient array"},
      {[](Q& q) { q.addObjective(-1, "", "min", 0, 1, sparse({2}, {1})); },
       "an objective coefficient names the unknown variable 2"},
      {[](Q& q) { q.addConstraint(2, "", 5, 1, 0); }, "Constraint  2 is infeasible"},
      {[](Q& q) { q.addConstraint(1, "", QVDBL_MAX, QVDBL_MAX, 0); },
       "Constraint  1 is infeasible"},
      {[](Q& q) { q.addConstraint(0, "", -QVDBL_MAX, -QVDBL_MAX, 0); },
       "Constraint  0 is infeasible"},
      {[](Q& q) {
         // Each matrix is well formed by itself: three starts for two columns, four starts for
         // three rows. Holding both at once is the error.
         setMatrix(q, true, {0, 1, 1}, {0}, {1});
         setMatrix(q, false, {0, 1, 1, 1}, {0}, {1});
       },
       "ambiguous linear constraint coefficient major"},
      {[](Q& q) {
         // Two variables need three starts, one more than the number of columns.
         setMatrix(q, true, {0, 1}, {0}, {1});
       },
       mismatch},
      {[](Q& q) {
         // The last start agrees with the single value, so checking only the end would miss that
         // the starts fall from 2 to 1.
         setMatrix(q, true, {0, 2, 1}, {0}, {1});
       },
       mismatch},
      {[](Q& q) {
         // The starts rise properly but end at 2, while there is just one value.
         setMatrix(q, true, {0, 1, 2}, {0}, {1});
       },
       mismatch},
      {[](Q& q) {
         setMatrix(q, true, {0, 1, 1}, {3}, {1});
       },
       "a linear constraint coefficient names the unknown row 3"},
      {[](Q& q) {
         setMatrix(q, false, {0, 1, 1, 1}, {2}, {1});
       },
       "a linear constraint coefficient names the unknown variable 2"},
      {[](Q& q) {
         // The term reads as row, first variable, second variable, coefficient. Here the row is
         // one past the last constraint.
         test::addQuadraticTerm(q, {3, 0, 0, 1});
       },
       "a nonlinear term belongs to the unknown row 3"},
      {[](Q& q) { test::addExpression(q, -2, makeNumber(1)); },
       "a nonlinear term belongs to the unknown row -2"},
      {[](Q& q) {
         // The row and the first variable are valid, so the second variable has to be checked
         // separately.
         test::addQuadraticTerm(q, {1, 0, 2, 1});
       },
       "a nonlinear term of row 1 names the unknown variable 2"},
      {[](Q& q) { test::addExpression(q, -1, makeNode(NodeCode::variable)); },
       "a nonlinear term of row -1 names the unknown variable -1"},
      {[](Q& q) { test::addExpression(q, 0, nullptr); },
       "a nonlinear expression has no tree in row 0"},
      {[](Q& q) { test::addExpression(q, 0, makeNode(NodeCode::ln)); },
       "the ln node lacks an operand"},
  };
  for (const auto& c : cases) {
    QVInstance instance;
    // A fresh instance for each case keeps the damage of one from reaching the next.
    setSize(instance, 2, 1, 3);
    c.spoil(instance);
    EXPECT_EQ(errorOf([&] { instance.printModel(); }), c.message);
    // The repeated request must fail with the same text: a failed first attempt may not leave
    // half-built data that a second call would take as finished.
    EXPECT_EQ(errorOf([&] { instance.printModel(); }), c.message);
  }
}

}  // namespace
}  // namespace qv
