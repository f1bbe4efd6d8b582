/*
 * Keeps the Taylor coefficients of the current point and runs tape sweeps on them. A forward sweep
 * of order p stores its coefficients and makes p the highest known order, which limits the next
 * forward or reverse sweep to p + 1 at most.
 */
#include "instance/RowSweeps.h"

#include <algorithm>

#include "common/ErrorClass.h"

namespace qv {

void RowSweeps::startAt(std::span<const double> x) {
  start_ = x;
  m_iTapeTaylorOrder = 0;
}

std::vector<double> RowSweeps::forward(int p, std::span<const double> x) {
  // The order starts at -1, so only p = 0 passes until a point is set. A lower p than before is
  // allowed and discards the higher orders.
  if (p < 0 || p > m_iTapeTaylorOrder + 1) {
    throw ErrorClass(
        "trying to calculate a p order forward when p-1 Taylor coefficient not available");
  }
  if (x.size() != variables_.size()) {
    throw ErrorClass("forwardAD needs one value for each nonlinear variable");
  }
  // Has to come before `start_` and the order change, since it reads both.
  arguments_ = argumentsUpTo(p);
  for (std::size_t i = 0; i < x.size(); ++i) arguments_.at(i, p) = x[i];
  start_ = {};
  m_iTapeTaylorOrder = p;

  std::vector<double> coefficients(program_.results().size());
  Taylor results(coefficients.size(), p);
  tape().forward(arguments_, results);
  for (std::size_t i = 0; i < coefficients.size(); ++i) coefficients[i] = results.at(i, p);
  return coefficients;
}

std::vector<double> RowSweeps::reverse(int p, std::span<const double> w) {
  if (p < 1) throw ErrorClass("reverseAD must have p >= 1");
  if (p > m_iTapeTaylorOrder + 1) {
    throw ErrorClass(
        "trying to calculate a p order reverse when p-1 Taylor coefficient not available");
  }
  if (w.size() != program_.results().size()) {
    throw ErrorClass("reverseAD needs one weight for each nonlinear row");
  }
  // A reverse sweep of order p needs the coefficients of orders 0 to p - 1 and leaves the stored
  // state as it was.
  Taylor arguments = argumentsUpTo(p - 1);
  return tape().reverse(arguments, {w.begin(), w.end()});
}

Tape& RowSweeps::tape() {
  // The variables must be in ascending order, because the recording finds them by binary search.
  if (!m_tape) m_tape.emplace(program_, std::vector<int>(variables_.begin(), variables_.end()));
  return *m_tape;
}

Taylor RowSweeps::argumentsUpTo(int degree) {
  Taylor arguments(variables_.size(), degree);
  for (int order = 0; order <= std::min(degree, m_iTapeTaylorOrder); ++order) {
    for (std::size_t i = 0; i < variables_.size(); ++i) {
      // `start_` is indexed by variable, `arguments_` by position: with variables 2 and 5,
      // position 1 reads `start_[5]`.
      arguments.at(i, order) = start_.empty() ? arguments_.at(i, order) : start_[variables_[i]];
    }
  }
  return arguments;
}

}  // namespace qv
