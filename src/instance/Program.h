#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/Sparse.h"
#include "instance/NonlinearRows.h"

namespace qv {

/// The operations that the differentiable node kinds come down to. Below, u is the value of the
/// instruction before, v that of the instruction `index`, and c is `constant`.
enum class Op : std::uint8_t {
  // Without operands.
  number,    // c
  variable,  // c * x[index]
  // Binary.
  plus,   // v + u
  minus,  // v - u
  times,  // v * u
  raise,  // u^v
  // Unary and affine.
  shift,  // c + u
  scale,  // c * u
  // Unary and nonlinear.
  square,
  reciprocal,    // c / u
  integerPower,  // u^c for a whole c above 2 or below -1
  power,         // u^c for any other c
  exponential,   // c^u
  abs,
  sqrt,
  ln,
  exp,
  sin,
  cos,
  erf,
};

constexpr bool isUnary(Op op) { return op >= Op::shift; }
constexpr bool isNonlinearUnary(Op op) { return op >= Op::square; }

struct Instruction {
  Op op = Op::number;
  int index = 0;
  double constant = 0;
};

/// The instructions from `first` to `last`, both included.
struct InstructionRange {
  int first = 0;
  int last = 0;
};

/// The nonlinear rows as one list of instructions in postfix order, with their constant subtrees
/// worked out. It is what a tape records: it has no branches, so it holds at every point.
class Program {
 public:
  /// Each constraint takes its line of `linearTerms` with it. Throws ErrorClass for a node kind
  /// that cannot be differentiated.
  Program(const NonlinearRows& rows, const SparseMatrix& linearTerms);

  std::span<const Instruction> instructions() const { return instructions_; }

  /// For each row, the instruction that yields its value.
  std::span<const int> results() const { return results_; }

  /// Stores the value at x of every instruction.
  void evaluate(std::span<const double> x, std::span<double> values) const;

 private:
  std::vector<Instruction> instructions_;
  std::vector<int> results_;
};

}  // namespace qv
