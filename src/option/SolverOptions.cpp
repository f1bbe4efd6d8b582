#include "option/SolverOptions.h"

#include "option/ListOperations.h"

namespace qv {

bool SolverOption::IsEqual(const SolverOption& that) const {
  using T = SolverOption;
  return equalMembers(*this, that, &T::name, &T::value, &T::solver, &T::category, &T::type,
                      &T::description);
}

bool SolverOption::setRandom(double density, bool conformant) {
  if (drawWithDensity(density) || conformant) name = kRandomString;
  fillTexts(density, value, solver, category, type, description);
  if (drawWithDensity(density)) fillList(density, conformant, 0, numberOfItems, item);
  return true;
}

bool SolverOptions::addSolverOption(std::string name, std::string value, std::string solver,
                                    std::string category, std::string type,
                                    std::string description) {
  if (name.empty()) return refuseAloud("the name of a solver option cannot be empty.");
  return addEntry(*this, {std::move(name),
                          std::move(value),
                          std::move(solver),
                          std::move(category),
                          std::move(type),
                          std::move(description),
                          0,
                          {}});
}

bool SolverOptions::setSolverOptions(int n, std::span<const SolverOption> options) {
  if (!setEntries(*this, n, options)) return false;
  for (SolverOption& option : solverOption) {
    if (option.numberOfItems <= 0) option.item.clear();
  }
  return true;
}

}  // namespace qv
