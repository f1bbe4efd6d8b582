/*
 * Parses a small two-variable QViL instance from a string, assigns it to an Ipopt driver and
 * compares the full text of the driver's echo with a fixed listing. The instance has to be
 * assigned before the echo runs, since the echo reports its contents.
 */
#include "instance_io/QViLReader.h"
#include "solvers/Problems.h"
#include "solvers/nonlinear/IpoptSolver.h"
#include "support/TestSupport.h"

namespace qv::test {
namespace {

TEST(DataEcho, ListsTheInstanceForIpopt) {
  // Locals are destroyed in reverse order, so the reader outlives the driver that holds its
  // result.
  QViLReader reader;
  IpoptSolver driver;
  // Omitted attributes exercise defaults: x has no lb or type and is listed with 0 and C, while n
  // and r have no ub and show the largest double, printed as 1.79769e+308.
  driver.instance = reader.readQViL(
      qvil({R"(<variables numberOfVariables="2"><var name="x" ub="2.5"/><var name="n" type="C"/>
          </variables>)",
            R"(<objectives numberOfObjectives="1"><obj maxOrMin="max" numberOfObjCoef="1">
            <coef idx="1">3</coef></obj></objectives>)",
            R"(<constraints numberOfConstraints="1"><con name="r" lb="1"/></constraints>)",
            {{1, 4}},
            R"(<quadraticCoefficients numberOfQuadraticTerms="1">
            <qTerm idx="0" idxOne="0" idxTwo="1" coef="0.5"/></quadraticCoefficients>)"},
           true));
  // The matrix is expected column by column: row {1, 4} gives starts 0, 1, 2 and row index 0
  // twice; row-wise storage would give starts 0, 2. Objective coefficients are dense, so x appears
  // as 0 before n's 3.
  EXPECT_EQ(outputOf([&] { driver.dataEchoCheck(); }),
            "This is problem:  small\n"
            "The problem source is:  \n"
            "The problem description is:  \n"
            "number of variables = 2\n"
            "number of Rows = 1\n"
            "variable Names  x\nvariable Types  C\n"
            "variable Lower Bounds  0\nvariable Upper Bounds  2.5\n"
            "variable Names  n\nvariable Types  C\n"
            "variable Lower Bounds  0\nvariable Upper Bounds  1.79769e+308\n"
            "problem is a maximization\n"
            "OBJ COEFFICIENT =  0\nOBJ COEFFICIENT =  3\n"
            "row name = r\nrow lower bound = 1\nrow upper bound = 1.79769e+308\n"
            "\nnumber of nonzeros =  2\n"
            "Start Value =  0\nStart Value =  1\nStart Value =  2\n"
            "\n"
            "Index Value =  0\nNonzero Value =  1\n"
            "Index Value =  0\nNonzero Value =  4\n"
            "number of qterms =  1\n"
            "Row Index = 0\nVar Index 1 = 0\nVar Index 2 = 1\nCoefficient = 0.5\n");
}

}  // namespace
}  // namespace qv::test
