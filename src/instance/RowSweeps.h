#pragma once

#include <optional>
#include <span>
#include <vector>

#include "instance/Program.h"
#include "instance/Tape.h"

namespace qv {

/// Sweeps of any order over the nonlinear rows as functions of the nonlinear variables. Solvers do
/// not need them (see ChainRule), so the tape is only recorded for the first one.
class RowSweeps {
 public:
  /// The program and the list of variables must outlive this object.
  RowSweeps(const Program& program, std::span<const int> variables)
      : program_(program), variables_(variables) {}

  /// Has the effect of a forward sweep of order 0 at this point of all variables, which must stay
  /// as it is until the next call.
  void startAt(std::span<const double> x);

  /// See QVInstance::forwardAD and QVInstance::reverseAD.
  std::vector<double> forward(int p, std::span<const double> x);
  std::vector<double> reverse(int p, std::span<const double> w);

 private:
  Tape& tape();

  /// Keeps the coefficients up to the degree, as far as they are known.
  Taylor argumentsUpTo(int degree);

  const Program& program_;
  std::span<const int> variables_;
  std::optional<Tape> m_tape;
  int m_iTapeTaylorOrder = -1;
  Taylor arguments_;
  /// Takes the place of `arguments_` unless it is empty.
  std::span<const double> start_;
};

}  // namespace qv
