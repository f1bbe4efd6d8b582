/*
 * Prints an instance as labelled lines, reading each value through the instance's getters as the
 * loops reach it and keeping nothing. Both listings send their items through echo, which ends a
 * line without flushing it, so the output may appear late.
 */
#include "solvers/DataEcho.h"

#include <iostream>

#include "solvers/InstanceTraits.h"

namespace qv {
namespace {

// The value keeps its own type down to the stream, so a variable type prints as its letter and not
// as a character code.
template <class Value>
void echo(const char* label, const Value& value) {
  std::cout << label << value << '\n';
}

}  // namespace

void echoInstance(QVInstance& instance) {
  echo("This is problem:  ", instance.getInstanceName());
  echo("The problem source is:  ", instance.getInstanceSource());
  echo("The problem description is:  ", instance.getInstanceDescription());
  echo("number of variables = ", instance.getVariableNumber());
  echo("number of Rows = ", instance.getConstraintNumber());
  for (int j = 0; j < instance.getVariableNumber(); ++j) {
    echo("variable Names  ", instance.getVariableNames()[j]);
    echo("variable Types  ", instance.getVariableTypes()[j]);
    echo("variable Lower Bounds  ", instance.getVariableLowerBounds()[j]);
    echo("variable Upper Bounds  ", instance.getVariableUpperBounds()[j]);
  }
  // Entry 0 of the objective coefficients is read inside, so an instance without an objective
  // skips the block.
  if (hasObjective(instance)) {
    echo("problem is a ", isMaximization(instance) ? "maximization" : "minimization");
    for (const double coefficient : instance.getDenseObjectiveCoefficients()[0]) {
      echo("OBJ COEFFICIENT =  ", coefficient);
    }
  }
  for (int i = 0; i < instance.getConstraintNumber(); ++i) {
    echo("row name = ", instance.getConstraintNames()[i]);
    echo("row lower bound = ", instance.getConstraintLowerBounds()[i]);
    echo("row upper bound = ", instance.getConstraintUpperBounds()[i]);
  }
}

void echoCoefficients(QVInstance& instance) {
  echo("\nnumber of nonzeros =  ", instance.getLinearConstraintCoefficientNumber());
  const SparseMatrix* matrix = instance.getLinearConstraintCoefficientsInColumnMajor();
  // A null matrix ends the loop before it is dereferenced. Starts of 0, 2, 3 mean that column 0
  // owns entries 0 and 1, and column 1 entry 2.
  for (int j = 0; matrix && j < matrix->startCount(); ++j) {
    echo("Start Value =  ", matrix->starts[j]);
  }
  std::cout << '\n';
  for (int k = 0; matrix && k < matrix->valueCount(); ++k) {
    echo("Index Value =  ", matrix->indexes[k]);
    echo("Nonzero Value =  ", matrix->values[k]);
  }

  echo("number of qterms =  ", instance.getNumberOfQuadraticTerms());
  const QuadraticTerms* terms = instance.getQuadraticTerms();
  // The four arrays run in parallel: 2, 0, 1 and 3.5 at one k stand for 3.5 * x0 * x1 in row 2.
  for (int k = 0; terms && k < sizeOf(terms->termCoef); ++k) {
    echo("Row Index = ", terms->termIdx[k]);
    echo("Var Index 1 = ", terms->termIdxOne[k]);
    echo("Var Index 2 = ", terms->termIdxTwo[k]);
    echo("Coefficient = ", terms->termCoef[k]);
  }
}

}  // namespace qv
