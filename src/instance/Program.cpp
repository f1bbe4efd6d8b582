/*
 * Flattens the expression trees, quadratic terms and linear terms of the rows into one list of
 * instructions, and runs that list at a point. The constructor drives a single Compiler, which
 * walks each tree, keeps finished subtrees as operands on a stack and appends to the shared list.
 * Constants stay inside their operands and are folded, so they take up no instruction until one is
 * needed. Instructions find an operand by its place in the list, so the order in which operands
 * are written matters throughout.
 */
#include "instance/Program.h"

#include <cmath>
#include <numbers>
#include <string>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/Traversal.h"

namespace qv {
namespace {

// Serves both constant folding and evaluate, so a folded subtree gets the value its instruction
// would have given. The default case stands for erf; number, variable and the binary operations
// must not be passed.
inline double unaryValue(Op op, double c, double u) {
  switch (op) {
    case Op::shift:
      return c + u;
    case Op::scale:
      return c * u;
    case Op::square:
      return u * u;
    case Op::reciprocal:
      return c / u;
    case Op::integerPower:
    case Op::power:
      return std::pow(u, c);
    case Op::exponential:
      return std::pow(c, u);
    case Op::abs:
      return std::abs(u);
    case Op::sqrt:
      return std::sqrt(u);
    case Op::ln:
      return std::log(u);
    case Op::exp:
      return std::exp(u);
    case Op::sin:
      return std::sin(u);
    case Op::cos:
      return std::cos(u);
    default:
      return erfApproximation(u);
  }
}

[[noreturn]] void refuse(const std::string& name) {
  throw ErrorClass(name +
                   " operator not supported by current Algorithmic Differentiation implementation");
}

/// Writes instructions for expressions. An operand that is no constant is the result of the
/// instructions written last, or for a left operand of those just before the right one's.
class Compiler {
 public:
  /// A constant, which takes no instruction, or the result of the instructions of a range.
  struct Operand {
    double constant = 0;
    // The end -1 marks a constant, since real instructions have positions from 0 up.
    InstructionRange code = {0, -1};

    bool isConstant() const { return code.last < 0; }
  };

  explicit Compiler(std::vector<Instruction>& code) : code_(code) {}

  Operand constructADTape(const QVnLNode& root) {
    traverse(root, [this](const QVnLNode& node, unsigned done) { return step(node, done); });
    return pop();
  }

  Operand variable(int idx, double coef) { return write({Op::variable, idx, coef}, sizeOf(code_)); }

  // Expects the code of a to be written before that of b, with b ending the list. Two constants
  // fold in unary, as 3 and 4 give 7, and adding 0 writes nothing.
  Operand plus(const Operand& a, const Operand& b) {
    if (a.isConstant()) return a.constant == 0 ? b : unary(Op::shift, b, a.constant);
    if (b.isConstant()) return b.constant == 0 ? a : unary(Op::shift, a, b.constant);
    return binary(Op::plus, a);
  }

  Operand times(const Operand& a, const Operand& b) {
    // Only a factor 1 is dropped. A factor 0 still writes a scale, so an infinite or NaN operand
    // still shows in the result.
    if (a.isConstant()) return a.constant == 1 ? b : unary(Op::scale, b, a.constant);
    if (b.isConstant()) return b.constant == 1 ? a : unary(Op::scale, a, b.constant);
    return binary(Op::times, a);
  }

  /// The instruction that yields the operand; a constant gets one now.
  int resultOf(const Operand& a) {
    return (a.isConstant() ? write({Op::number, 0, a.constant}, sizeOf(code_)) : a).code.last;
  }

 private:
  /// One step of `traverse`. A finished subtree leaves its operand on the stack.
  const QVnLNode* step(const QVnLNode& node, unsigned done) {
    switch (node.nodeCode) {
      case NodeCode::conditional:
        refuse("if");
      case NodeCode::min:
        refuse("Min");
      case NodeCode::max:
        refuse("Max");
      case NodeCode::allDiff:
        refuse("AllDifferent");
      case NodeCode::variable:
        stack_.push_back(variable(asVariable(node)->idx, asVariable(node)->coef));
        return nullptr;
      case NodeCode::number:
        stack_.push_back({asNumber(node)->value});
        return nullptr;
      case NodeCode::pi:
        stack_.push_back({std::numbers::pi});
        return nullptr;
      case NodeCode::e:
        stack_.push_back({std::numbers::e});
        return nullptr;
      case NodeCode::sum:
      case NodeCode::product:
        // The neutral element is pushed before the first child, and each finished child is then
        // combined with it, so the running total stays one operand. The children x0, 3 and x1 of a
        // sum write variable, shift, variable, plus.
        stack_.push_back(done == 0 ? Operand{node.nodeCode == NodeCode::sum ? 0.0 : 1.0}
                                   : applyBinary(node.nodeCode));
        return node.childOrEnd(done);
      default:
        break;
    }
    const int arity = node.arity();
    if (static_cast<int>(done) < arity) {
      // The exponent goes first, so that a constant base can be told by its empty code.
      return &node.child(node.nodeCode == NodeCode::power ? 1 - done : done);
    }
    stack_.push_back(arity == 2 ? applyBinary(node.nodeCode) : applyUnary(node.nodeCode));
    return nullptr;
  }

  Operand applyUnary(NodeCode code) {
    const Operand a = pop();
    switch (code) {
      case NodeCode::negate:
        return unary(Op::scale, a, -1);
      case NodeCode::abs:
        return unary(Op::abs, a);
      case NodeCode::square:
        return unary(Op::square, a);
      case NodeCode::sqrt:
        return unary(Op::sqrt, a);
      case NodeCode::ln:
        return unary(Op::ln, a);
      case NodeCode::exp:
        return unary(Op::exp, a);
      case NodeCode::sin:
        return unary(Op::sin, a);
      case NodeCode::cos:
        return unary(Op::cos, a);
      default:
        return unary(Op::erf, a);
    }
  }

  Operand applyBinary(NodeCode code) {
    // The right operand was pushed last. For a power, a is the exponent and b the base, because
    // step visits them in that order.
    const Operand b = pop();
    const Operand a = pop();
    switch (code) {
      case NodeCode::plus:
      case NodeCode::sum:
        return plus(a, b);
      case NodeCode::minus:
        // 5 - x becomes a scale by -1 and a shift by 5, while x - 5 folds the -5 and writes one
        // shift.
        if (a.isConstant() || b.isConstant()) return plus(a, unary(Op::scale, b, -1));
        return binary(Op::minus, a);
      case NodeCode::divide:
        if (a.isConstant()) return unary(Op::reciprocal, b, a.constant);
        // For x / 4 the reciprocal folds to 0.25, which leaves a single scale.
        return times(a, unary(Op::reciprocal, b, 1));
      case NodeCode::power:
        if (a.isConstant()) return power(b, a.constant);
        if (b.isConstant()) return unary(Op::exponential, a, b.constant);
        return binary(Op::raise, a);
      default:
        return times(a, b);
    }
  }

  Operand power(const Operand& a, double exponent) {
    if (exponent == 0) {
      // Takes back the base's instructions, which end the list because a constant exponent wrote
      // none. A constant base has to be left out: its first is 0, so the resize would empty the
      // whole list.
      if (!a.isConstant()) code_.resize(a.code.first);
      return {1};
    }
    if (exponent == 1) return a;
    if (exponent == 2) return unary(Op::square, a);
    if (exponent == -1) return unary(Op::reciprocal, a, 1);
    // Infinity equals its own truncation, hence the isfinite test. An exponent 3 gives
    // integerPower, 0.5 gives power.
    const bool whole = std::isfinite(exponent) && exponent == std::trunc(exponent);
    return unary(whole ? Op::integerPower : Op::power, a, exponent);
  }

  Operand unary(Op op, const Operand& a, double constant = 0) {
    if (a.isConstant()) return {unaryValue(op, constant, a.constant)};
    return write({op, 0, constant}, a.code.first);
  }

  /// The right operand is the one written last.
  Operand binary(Op op, const Operand& a) { return write({op, a.code.last, 0}, a.code.first); }

  Operand write(const Instruction& instruction, int first) {
    code_.push_back(instruction);
    return {0, {first, sizeOf(code_) - 1}};
  }

  Operand pop() {
    const Operand top = stack_.back();
    stack_.pop_back();
    return top;
  }

  std::vector<Instruction>& code_;
  std::vector<Operand> stack_;
};

}  // namespace

Program::Program(const NonlinearRows& rows, const SparseMatrix& linearTerms) {
  Compiler compiler(instructions_);
  for (const NonlinearRow& row : rows.rows()) {
    Compiler::Operand total;
    for (const QVExpressionTree& tree : row.expressions) {
      total = compiler.plus(total, compiler.constructADTape(*tree.root));
    }
    for (const QuadraticTerm& term : row.quadraticTerms) {
      // Written in its own statement because C++ leaves the evaluation order of arguments open,
      // and the left factor must come first in the list.
      const Compiler::Operand first = compiler.variable(term.idxOne, term.coef);
      total = compiler.plus(total, compiler.times(first, compiler.variable(term.idxTwo, 1)));
    }
    // Objectives have negative indexes and get no linear terms here. With starts 0, 2, 5, row 1
    // adds the entries 2 to 4.
    if (row.idx >= 0) {
      for (int k = linearTerms.starts[row.idx]; k < linearTerms.starts[row.idx + 1]; ++k) {
        total =
            compiler.plus(total, compiler.variable(linearTerms.indexes[k], linearTerms.values[k]));
      }
    }
    // A row that folded to a constant gets its number instruction here, so each row has a position
    // to report.
    results_.push_back(compiler.resultOf(total));
  }
  instructions_.shrink_to_fit();
}

// Needs a slot in values for each instruction. One forward pass is enough, since index points to
// an earlier instruction. For 3 * x0 * x1 at (2, 5) the values are 6, 5 and 30.
void Program::evaluate(std::span<const double> x, std::span<double> values) const {
  double u = 0;
  for (std::size_t i = 0; i < instructions_.size(); ++i) {
    const auto [op, index, constant] = instructions_[i];
    switch (op) {
      case Op::number:
        u = constant;
        break;
      case Op::variable:
        u = constant * x[index];
        break;
      case Op::plus:
        u = values[index] + u;
        break;
      case Op::minus:
        u = values[index] - u;
        break;
      case Op::times:
        u = values[index] * u;
        break;
      case Op::raise:
        u = std::pow(u, values[index]);
        break;
      default:
        u = unaryValue(op, constant, u);
        break;
    }
    values[i] = u;
  }
}

}  // namespace qv
