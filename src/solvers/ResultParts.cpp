/*
 * Fills the parts of a QVResult that do not depend on which library solved the problem, with
 * everything about the solution under index 0. beginResult writes the counts, and the other
 * functions then write into that one solution or read a count back. The objective is computed here
 * from the instance, while the point and the reduced costs come from the caller.
 */
#include "solvers/ResultParts.h"

#include <numeric>
#include <vector>

#include "common/ErrorClass.h"
#include "result/QVResult.h"
#include "solvers/InstanceTraits.h"

namespace qv {

// Each setter's answer is tested, so the first refusal throws and the later sizes stay unset.
void beginResult(QVResult& result, QVInstance& instance) {
  const auto require = [](bool stored, const std::string& setter) {
    if (!stored) throw ErrorClass("QVResult error: " + setter);
  };
  require(result.setInstanceName(instance.getInstanceName()), "setInstanceName");
  require(result.setVariableNumber(instance.getVariableNumber()), "setVariableNumer");
  require(result.setObjectiveNumber(1), "setObjectiveNumber");
  require(result.setConstraintNumber(instance.getConstraintNumber()), "setConstraintNumber");
  require(result.setSolutionNumber(1), "setSolutionNumer");
}

void setStatus(QVResult& result, SolutionStatus status) {
  result.setSolutionStatus(0, std::string(wordOf(status.verdict)), std::string(status.description));
}

void setPoint(QVResult& result, QVInstance& instance, std::span<const double> x) {
  // An empty point stores no values, yet a linear objective still comes out below: its sum is
  // empty, which leaves the constant.
  if (!x.empty()) result.setPrimalVariableValuesDense(0, x);
  // objectiveAt reads entry 0 of the objectives, so there must be one.
  if (!hasObjective(instance)) return;
  const double objective[] = {objectiveAt(instance, x)};
  result.setObjectiveValuesDense(0, objective);
}

void setReducedCosts(QVResult& result, std::span<const double> reducedCosts) {
  std::vector<int> indexes(reducedCosts.size());
  std::iota(indexes.begin(), indexes.end(), 0);
  std::vector<std::string> texts;
  texts.reserve(reducedCosts.size());
  for (const double cost : reducedCosts) texts.push_back(qv_dtoa_format(cost));
  result.setNumberOfOtherVariableResults(0, 1);
  result.setAnOtherVariableResultSparse(0, 0, "reduced costs", "", "the variable reduced costs",
                                        indexes, texts, sizeOf(texts));
}

void warnOfNoVariables(QVResult& result) {
  if (result.getVariableNumber() > 0) return;
  result.setSolutionMessage(0, "Warning: this problem has zero decision variables!");
}

double objectiveAt(QVInstance& instance, std::span<const double> x) {
  if (isNonlinear(instance)) return instance.calculateAllObjectiveFunctionValues(x, true)[0];
  // The instance would first build the Jacobian, a copy of the matrix that no linear solver needs.
  const std::vector<double>& costs = instance.getDenseObjectiveCoefficients()[0];
  // With x = (2, 3), costs (4, 5) and constant 1 this is 8 + 15 + 1 = 24. The length is that of x,
  // so costs needs at least as many entries.
  return std::inner_product(x.begin(), x.end(), costs.begin(), 0.0) +
         instance.getObjectiveConstants()[0];
}

}  // namespace qv
