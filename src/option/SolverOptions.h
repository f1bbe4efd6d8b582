/*
 * Holds the options meant for solvers: records of strings, each with its own items, and the
 * counted list that keeps them. The list describes itself to its OptionList base through a
 * constant layout.
 */
#pragma once

#include "option/OptionList.h"

namespace qv {

struct SolverOption {
  std::string name;
  std::string value;
  std::string solver;  ///< Empty for any solver.
  std::string category;
  std::string type;
  std::string description;
  // Stored apart from the size of item, so code that changes one has to bring the other along.
  int numberOfItems = 0;
  std::vector<std::string> item;

  /// Leaves the items out.
  bool IsEqual(const SolverOption& that) const;
  bool setRandom(double density, bool conformant);
};

struct SolverOptions : OptionList<SolverOptions> {
  int numberOfSolverOptions = 0;
  std::vector<SolverOption> solverOption;

  /// Refuses an empty name.
  bool addSolverOption(std::string name, std::string value, std::string solver,
                       std::string category, std::string type, std::string description);
  bool setSolverOptions(int n, std::span<const SolverOption> options);

  // Pointers to members, not addresses, so one constant serves every SolverOptions object.
  static constexpr OptionListLayout kList{&SolverOptions::numberOfSolverOptions,
                                          &SolverOptions::solverOption, "solverOptions",
                                          "<solverOption>"};
};

}  // namespace qv
