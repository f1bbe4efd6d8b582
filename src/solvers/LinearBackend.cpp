#include "solvers/LinearBackend.h"

#include <CoinError.hpp>

namespace qv {

std::vector<double> LinearProblem::reducedCosts(std::span<const double> rowPrices) const {
  std::vector<double> costs(objective.size());
  packedMatrix.transposeTimes(rowPrices.data(), costs.data());
  for (std::size_t j = 0; j < costs.size(); ++j) costs[j] = objective[j] - costs[j];
  return costs;
}

void LinearBackend::setHintParam(OsiHintParam /*key*/, bool /*yes*/, OsiHintStrength strength) {
  if (strength == OsiForceDo)
    throw CoinError("OsiForceDo illegal", "setHintParam", "LinearBackend");
}

}  // namespace qv
