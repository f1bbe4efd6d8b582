#include "solvers/Verdict.h"

#include <array>

namespace qv {

std::string_view wordOf(Verdict verdict) {
  // In the order of the enumerators.
  constexpr std::array<std::string_view, 7> kWords = {
      "optimal", "locallyOptimal", "unbounded", "infeasible", "feasible", "other", "error"};
  return kWords.at(static_cast<std::size_t>(verdict));
}

}  // namespace qv
