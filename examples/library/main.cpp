// Solves a small LP through the libraries and prints the optimal objective value.
//
// The workshop of examples/lp.qvil: make doors and windows, for a profit of 5 and 4, from 18 units
// of wood (3 a door, 2 a window) and 11 hours (1 a door, 2 a window). The answer is 32.5.

#include <iostream>
#include <string>

#include "common/ErrorClass.h"
#include "common/Numbers.h"
#include "instance/QVInstance.h"
#include "solvers/RunSolver.h"

namespace {

/// The text of the first objective value in a QVrL document; empty when it has none.
std::string objectiveValue(const std::string& result) {
  const std::string tag = "<obj idx=\"-1\">";
  const std::size_t begin = result.find(tag);
  if (begin == std::string::npos) return "";
  const std::size_t first = begin + tag.size();
  return result.substr(first, result.find('<', first) - first);
}

}  // namespace

int main() {
  qv::QVInstance instance;
  instance.setVariableNumber(2);
  instance.addVariable(0, "doors", 0, qv::QVDBL_MAX, 'C');
  instance.addVariable(1, "windows", 0, qv::QVDBL_MAX, 'C');

  qv::SparseVector profit;
  profit.indexes = {0, 1};
  profit.values = {5, 4};
  instance.setObjectiveNumber(1);
  instance.addObjective(-1, "profit", "max", 0, 1, profit);

  instance.setConstraintNumber(2);
  instance.addConstraint(0, "wood", -qv::QVDBL_MAX, 18, 0);
  instance.addConstraint(1, "hours", -qv::QVDBL_MAX, 11, 0);
  // By rows: row k has the entries from starts[k] to starts[k + 1] - 1.
  instance.setLinearConstraintCoefficients(4, false, {3, 2, 1, 2}, 0, 3, {0, 1, 0, 1}, 0, 3,
                                           {0, 2, 4}, 0, 2);
  try {
    const std::string result = qv::runSolver("clp", "", &instance);  // QVrL text
    const std::string objective = objectiveValue(result);
    if (objective.empty()) {
      std::cout << result;
      return 1;
    }
    std::cout << "profit " << objective << '\n';
  } catch (const qv::ErrorClass& error) {
    std::cout << error.message << '\n';
    return 1;
  }
}
