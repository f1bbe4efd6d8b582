/*
 * Answers requests for function values, gradients, the Jacobian and the Lagrangian's Hessian at a
 * point x. The structures are built at first need, in a fixed order: nonlinear structures,
 * objective gradients, Jacobian pattern, then the evaluator that refers to them. The value and
 * derivative methods announce x to that one evaluator, which keeps its results until a new point
 * comes, so with new_x false an x that differs from the earlier one is not looked at. Many results
 * are views of shared arrays, which later points overwrite.
 */
#include <algorithm>
#include <string>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/Evaluator.h"
#include "instance/QVInstance.h"

namespace qv {
namespace {

void requireDerivativeOrder(int highestOrder, const char* method) {
  if (highestOrder < 1) {
    throw ErrorClass(std::string("When calling ") + method + " highestOrder should be 1 or 2");
  }
}

}  // namespace

// Preparation and structures

bool QVInstance::initForAlgDiff() { return initializeNonLinearStructures() && initObjGradients(); }

// Seeds each gradient with the linear coefficients. Later updates overwrite just the entries of
// variables in nonlinear terms, so the rest must be right from here on: for 3*x0 + 2*x1 + x1^2 the
// gradient starts as {3, 2} and at x1 = 5 becomes {3, 12}.
bool QVInstance::initObjGradients() {
  if (m_mmdObjectiveGradients.empty()) {
    initializeNonLinearStructures();
    const auto coefficients = getDenseObjectiveCoefficients();
    m_mmdObjectiveGradients.assign(coefficients.begin(), coefficients.end());
  }
  return true;
}

// Built once and then kept. The evaluator writes into this same matrix, so a reference to it stays
// usable, but its values follow the current point only when updateJacobian runs.
const SparseJacobianMatrix& QVInstance::getJacobianSparsityPattern() {
  if (!m_jacobian) {
    addLinearTermsToExpressionTrees();
    m_jacobian.emplace(getNonlinearRows(), getLinearConstraintCoefficientsInRowMajor(),
                       getConstraintNumber(), getVariableNumber());
  }
  return m_jacobian->matrix;
}

bool QVInstance::getSparseJacobianFromColumnMajor() {
  if (!getLinearConstraintCoefficientMajor()) return false;
  getJacobianSparsityPattern();
  return true;
}

bool QVInstance::getSparseJacobianFromRowMajor() {
  if (getLinearConstraintCoefficientMajor()) return false;
  getJacobianSparsityPattern();
  return true;
}

const SparseHessianMatrix* QVInstance::getLagrangianHessianSparsityPattern() {
  return evaluator().hessianStructure();
}

int QVInstance::getADSparsityHessian() {
  const SparseHessianMatrix* hessian = getLagrangianHessianSparsityPattern();
  return hessian ? hessian->count() : 0;
}

QVExpressionTree& QVInstance::getLagrangianExpTree() {
  if (m_lagrangianExpTree) return *m_lagrangianExpTree;
  getJacobianSparsityPattern();
  NodePtr sum = makeNode(NodeCode::sum);
  for (const auto& [idx, tree] : getAllNonlinearExpressionTreesMod()) {
    // Multipliers are variables numbered after the problem's own, constraints first: with 4
    // variables and 3 constraints, constraint 1 gets variable 5 and the objective at position 0
    // gets variable 7.
    const int multiplier = idx >= 0 ? idx : getConstraintNumber() + objectivePosition(idx);
    sum->children.push_back(makeNode(NodeCode::times,
                                     makeVariable(getVariableNumber() + multiplier),
                                     QVnLNode::share(tree->root)));
  }
  return m_lagrangianExpTree.emplace(std::move(sum));
}

Evaluator& QVInstance::evaluator() {
  if (evaluator_) return *evaluator_;
  // Both calls must come before the Problem is filled: the first makes the gradients that it
  // views, the second makes m_jacobian, which is dereferenced below.
  initForAlgDiff();
  getJacobianSparsityPattern();
  // The Problem holds references and spans, so the arrays behind them must neither move nor be
  // reassigned while the evaluator lives.
  evaluator_ = std::make_unique<Evaluator>(Evaluator::Problem{
      .variableCount = getVariableNumber(),
      .rows = getNonlinearRows(),
      .nonlinearVariables = getNonlinearVariableIndexes(),
      .constraintConstants = getConstraintConstants(),
      .objectiveConstants = getObjectiveConstants(),
      .objectiveCoefficients = getObjectiveCoefficients(),
      .denseObjectiveCoefficients = getDenseObjectiveCoefficients(),
      .objectiveGradients = m_mmdObjectiveGradients,
      .jacobian = *m_jacobian,
  });
  return *evaluator_;
}

Evaluator& QVInstance::evaluatorAt(Doubles x, bool new_x) {
  evaluator().announce(x, new_x);
  return *evaluator_;
}

// Sweeps

bool QVInstance::createQVADFun(Doubles /*x*/) {
  // Recording depends on the rows alone, so the point is not needed, and a second call changes
  // nothing.
  evaluator().record();
  return true;
}

std::vector<double> QVInstance::forwardAD(int p, Doubles x) {
  return evaluator().sweeps().forward(p, x);
}

std::vector<double> QVInstance::reverseAD(int p, Doubles w) {
  return evaluator().sweeps().reverse(p, w);
}

// All results up to an order

bool QVInstance::getIterateResults(Doubles x, Doubles objLambda, Doubles conLambda, bool new_x,
                                   int highestOrder) {
  Evaluator& iterate = evaluatorAt(x, new_x);
  // Recording comes first even when values are taken from the trees, so a node kind that cannot be
  // differentiated throws at order 0 too.
  iterate.record();
  if (highestOrder < 0 || highestOrder > 2) {
    throw ErrorClass("Derivative should be order 0, 1, or 2");
  }
  const Evaluator::Source source =
      useExpressionTreesForFunctionValues ? Evaluator::Source::trees : Evaluator::Source::tape;
  iterate.constraintValues(source);
  iterate.objectiveValues(source);
  if (highestOrder == 0) return true;

  iterate.updateJacobian();
  iterate.updateObjectiveGradients();
  if (highestOrder == 1) return true;

  // Multipliers are checked only here, as orders 0 and 1 do not use them. By now values and first
  // derivatives are stored, and they stay current if this throws.
  if (objLambda.empty() && getObjectiveNumber() > 0) {
    throw ErrorClass(
        "must have a multiplier for the objective function even if zero when calling "
        "getSecondOrderResults");
  }
  if (sizeOf(conLambda) < getConstraintNumber()) {
    throw ErrorClass(
        "cannot have a null vector of lagrange multipliers when calling getSecondOrderResults -- "
        "okay if  zero");
  }
  iterate.updateHessian(objLambda, conLambda);
  return true;
}

// Passes new_x as false, so x is taken only as the first point; later calls, here and in the two
// methods below, work at the current one.
bool QVInstance::getZeroOrderResults(Doubles x, Doubles objLambda, Doubles conLambda) {
  return getIterateResults(x, objLambda, conLambda, false, 0);
}

bool QVInstance::getFirstOrderResults(Doubles x, Doubles objLambda, Doubles conLambda) {
  return getIterateResults(x, objLambda, conLambda, false, 1);
}

bool QVInstance::getSecondOrderResults(Doubles x, Doubles objLambda, Doubles conLambda) {
  return getIterateResults(x, objLambda, conLambda, false, 2);
}

// A current Hessian implies that values and first derivatives are current, as getIterateResults
// computes it last. Different multipliers do not prevent the early return: the callers hand out
// values, gradients or the Jacobian, which do not depend on them.
void QVInstance::reachOrder(Doubles x, Doubles objLambda, Doubles conLambda, bool new_x,
                            int highestOrder) {
  if (!new_x && highestOrder == 2 && evaluator().hessianIsCurrent()) return;
  getIterateResults(x, objLambda, conLambda, new_x, highestOrder);
}

// Values

double QVInstance::calculateFunctionValue(int idx, Doubles x, bool new_x) {
  Evaluator& iterate = evaluatorAt(x, new_x);
  if (idx < 0 && objectivePosition(idx) >= getObjectiveNumber()) {
    throw ErrorClass("objective function index not valid in QVInstance::calculateFunctionValue");
  }
  if (idx >= getConstraintNumber()) {
    throw ErrorClass("constraint index not valid in QVInstance::calculateFunctionValue");
  }
  return iterate.value(idx);
}

// Taking values from the trees needs no recording, so functions with nodes that the tape cannot
// take still get values.
QVInstance::Doubles QVInstance::calculateAllObjectiveFunctionValues(Doubles x, bool new_x) {
  return evaluatorAt(x, new_x).objectiveValues(Evaluator::Source::trees);
}

QVInstance::Doubles QVInstance::calculateAllConstraintFunctionValues(Doubles x, bool new_x) {
  return evaluatorAt(x, new_x).constraintValues(Evaluator::Source::trees);
}

QVInstance::Doubles QVInstance::calculateAllObjectiveFunctionValues(Doubles x, Doubles objLambda,
                                                                    Doubles conLambda, bool new_x,
                                                                    int highestOrder) {
  reachOrder(x, objLambda, conLambda, new_x, highestOrder);
  // The point is in place after reachOrder; passing new_x on again would discard the results and
  // compute them twice.
  return calculateAllObjectiveFunctionValues(x, false);
}

QVInstance::Doubles QVInstance::calculateAllConstraintFunctionValues(Doubles x, Doubles objLambda,
                                                                     Doubles conLambda, bool new_x,
                                                                     int highestOrder) {
  reachOrder(x, objLambda, conLambda, new_x, highestOrder);
  return calculateAllConstraintFunctionValues(x, false);
}

// Gradients

QVInstance::Doubles QVInstance::calculateObjectiveFunctionGradient(Doubles x, int objIdx,
                                                                   bool new_x) {
  Evaluator& iterate = evaluatorAt(x, new_x);
  if (objIdx >= 0 || objectivePosition(objIdx) >= getObjectiveNumber()) {
    throw ErrorClass("invalid index passed to calculateObjectiveFunctionGradient");
  }
  // A linear objective has no nonlinear row, and its gradient is the seeded one at every point, so
  // no derivatives are computed for it.
  if (getNonlinearRows().find(objIdx)) iterate.updateObjectiveGradients();
  return m_mmdObjectiveGradients[objectivePosition(objIdx)];
}

QVInstance::Doubles QVInstance::calculateObjectiveFunctionGradient(Doubles x, Doubles /*objLambda*/,
                                                                   Doubles /*conLambda*/,
                                                                   int objIdx, bool new_x,
                                                                   int highestOrder) {
  requireDerivativeOrder(highestOrder, "calculateObjectiveFunctionGradient");
  return calculateObjectiveFunctionGradient(x, objIdx, new_x);
}

std::span<const std::vector<double>> QVInstance::calculateAllObjectiveFunctionGradients(
    Doubles x, Doubles /*objLambda*/, Doubles /*conLambda*/, bool new_x, int highestOrder) {
  requireDerivativeOrder(highestOrder, "calculateAllObjectiveFunctionGradients");
  evaluatorAt(x, new_x).updateObjectiveGradients();
  return m_mmdObjectiveGradients;
}

SparseVector QVInstance::calculateConstraintFunctionGradient(Doubles x, int idx, bool new_x) {
  return calculateConstraintFunctionGradient(x, {}, {}, idx, new_x, 1);
}

SparseVector QVInstance::calculateConstraintFunctionGradient(Doubles x, Doubles objLambda,
                                                             Doubles conLambda, int idx, bool new_x,
                                                             int highestOrder) {
  requireDerivativeOrder(highestOrder, "calculateConstraintFunctionGradient");
  const SparseJacobianMatrix& jacobian = getJacobianSparsityPattern();
  if (idx < 0 || idx >= getConstraintNumber()) {
    throw ErrorClass("invalid index passed to calculateConstraintFunctionGrad");
  }
  reachOrder(x, objLambda, conLambda, new_x, highestOrder);
  // Two neighbouring starts bound a row: with starts {0, 2, 5}, row 1 begins at 2 and has 3
  // entries. They are copied after reachOrder has refreshed the matrix, and the copy is not
  // changed by later points.
  const int first = jacobian.starts[idx];
  SparseVector gradient(jacobian.starts[idx + 1] - first);
  std::copy_n(jacobian.indexes.begin() + first, gradient.count(), gradient.indexes.begin());
  std::copy_n(jacobian.values.begin() + first, gradient.count(), gradient.values.begin());
  return gradient;
}

const SparseJacobianMatrix& QVInstance::calculateAllConstraintFunctionGradients(
    Doubles x, Doubles objLambda, Doubles conLambda, bool new_x, int highestOrder) {
  requireDerivativeOrder(highestOrder, "calculateAllConstraintFunctionGradients");
  reachOrder(x, objLambda, conLambda, new_x, highestOrder);
  return getJacobianSparsityPattern();
}

// Hessians

const SparseHessianMatrix* QVInstance::calculateLagrangianHessian(Doubles x, Doubles objLambda,
                                                                  Doubles conLambda, bool new_x,
                                                                  int highestOrder) {
  if (highestOrder != 2) {
    throw ErrorClass("When calling calculateLagrangianHessian highestOrder should be 2");
  }
  // This does not go through reachOrder, which would return early although the multipliers had
  // changed; updateHessian compares them and recomputes when needed.
  getIterateResults(x, objLambda, conLambda, new_x, 2);
  return getLagrangianHessianSparsityPattern();
}

// Takes the Hessian of one function as that of a Lagrangian whose multiplier is 1 for it and 0 for
// the others: with 1 objective and 3 constraints, idx 1 gives objLambda {0} and conLambda {0, 1,
// 0}. The result is the shared matrix, so a call for another function overwrites it.
const SparseHessianMatrix* QVInstance::calculateHessian(Doubles x, int idx, bool new_x) {
  initForAlgDiff();
  std::vector<double> objLambda(getObjectiveNumber());
  std::vector<double> conLambda(getConstraintNumber());
  std::vector<double>& lambda = idx < 0 ? objLambda : conLambda;
  const int position = idx < 0 ? objectivePosition(idx) : idx;
  if (!hasIndex(lambda, position)) throw ErrorClass("invalid index passed to calculateHessian");
  lambda[position] = 1;
  return calculateLagrangianHessian(x, objLambda, conLambda, new_x, 2);
}

}  // namespace qv
