#include "instance/Tape.h"

#include <adolc/adouble.h>
#include <adolc/interfaces.h>
#include <adolc/taping.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/NodeKind.h"

namespace qv {
namespace {

/// The library keeps all its state in globals.
std::mutex libraryMutex;

// The library's own pow and tanh of adoubles choose a formula at the recording point, and its
// whole powers have wrong derivatives at 0. What is recorded here holds at every point.

/// A whole exponent's magnitude as a number below 2^53 times 2 to the power `squarings`.
struct WholeExponent {
  explicit WholeExponent(double exponent) {
    double magnitude = std::abs(exponent);
    for (; magnitude > 0x1p53; magnitude /= 2) ++squarings;  // beyond 2^53 a double is even
    factor = static_cast<std::uint64_t>(magnitude);
  }

  /// The multiplications that raise takes.
  int operations() const { return 2 * std::bit_width(factor) + squarings; }

  std::uint64_t factor;
  int squarings = 0;
};

void raise(adouble& u, double exponent) {
  const WholeExponent whole(exponent);
  const adouble base = u;
  for (std::uint64_t bit = std::bit_floor(whole.factor) / 2; bit != 0; bit /= 2) {
    u = u * u;
    if ((whole.factor & bit) != 0) u = u * base;
  }
  for (int k = 0; k < whole.squarings; ++k) u = u * u;
}

void applyErf(adouble& u) {
  constexpr double kSaturated = 8;  // the function is 1 from here on, and the exponential finite
  u = fmax(fmin(u, kSaturated), -kSaturated);
  u = exp(2 * (kErfLinear + kErfCubic * u * u) * u);
  u = 1 - 2 / (u + 1);
}

void applyUnary(const Instruction& instruction, adouble& u) {
  const double c = instruction.constant;
  switch (instruction.op) {
    case Op::shift:
      u = c + u;
      break;
    case Op::scale:
      u = c * u;
      break;
    case Op::square:
      u = u * u;
      break;
    case Op::reciprocal:
      u = c / u;
      break;
    case Op::integerPower:
      if (c < 0) u = 1 / u;
      raise(u, c);
      break;
    case Op::power:
      u = pow(u, c);
      break;
    case Op::abs:
      u = fabs(u);
      break;
    case Op::sqrt:
      u = sqrt(u);
      break;
    case Op::ln:
      u = log(u);
      break;
    case Op::exp:
      u = exp(u);
      break;
    case Op::sin:
      u = sin(u);
      break;
    case Op::cos:
      u = cos(u);
      break;
    default:
      applyErf(u);
      break;
  }
}

/// A bound on the operations that recording the instructions takes, their operands included.
std::size_t mostOperations(std::span<const Instruction> instructions) {
  std::size_t count = 0;
  for (const Instruction& instruction : instructions) {
    count += instruction.op == Op::erf ? 32 : 4;
    if (instruction.op == Op::integerPower) {
      count += WholeExponent(instruction.constant).operations();
    }
  }
  return count;
}

void recordRows(const Program& program, std::span<const int> variables) {
  std::vector<adouble> arguments(variables.size());
  for (adouble& argument : arguments) argument <<= 1;

  std::deque<adouble> stack;
  const int* nextResult = program.results().data();
  for (int i = 0; i < sizeOf(program.instructions()); ++i) {
    const Instruction& instruction = program.instructions()[i];
    if (instruction.op == Op::number) {
      stack.emplace_back(instruction.constant);
    } else if (instruction.op == Op::variable) {
      const auto position = std::ranges::lower_bound(variables, instruction.index);
      stack.emplace_back(instruction.constant * arguments[position - variables.begin()]);
    } else if (isUnary(instruction.op)) {
      applyUnary(instruction, stack.back());
    } else {
      adouble& v = stack[stack.size() - 2];
      if (instruction.op == Op::plus) v = v + stack.back();
      if (instruction.op == Op::minus) v = v - stack.back();
      if (instruction.op == Op::times) v = v * stack.back();
      stack.pop_back();
    }
    if (i == *nextResult) {
      stack.back().declareDependent();
      stack.pop_back();
      ++nextResult;
    }
  }
}

void recordFunctions(const Program& program, std::span<const InstructionRange> functions) {
  // One adouble serves them all: every sweep allocates as many as were ever alive together.
  adouble u;
  for (const InstructionRange& function : functions) {
    u <<= 1;
    for (int i = function.first; i <= function.last; ++i) applyUnary(program.instructions()[i], u);
    u.declareDependent();
  }
}

short unusedTag() {
  std::vector<short> used;
  cachedTraceTags(used);
  std::ranges::sort(used);
  int tag = 0;
  for (const short taken : used) tag += taken == tag ? 1 : 0;
  if (!std::in_range<short>(tag)) throw ErrorClass("too many derivative tapes are in use");
  return static_cast<short>(tag);
}

unsigned bufferSize(std::size_t entries) {
  constexpr std::size_t kHeadroom = 256;  // for the library's own marks and statistics
  if (!std::in_range<unsigned>(entries + kHeadroom)) {
    throw ErrorClass("the nonlinear expressions are too large for a derivative tape");
  }
  return entries + kHeadroom;
}

/// The library takes a matrix as pointers to its rows.
double** pointToRows(std::vector<double*>& rows, std::vector<double>& matrix, std::size_t count) {
  rows.resize(count);
  const std::size_t width = count == 0 ? 0 : matrix.size() / count;
  for (std::size_t i = 0; i < count; ++i) rows[i] = matrix.data() + i * width;
  return rows.data();
}

}  // namespace

// A buffer that fills up is written to a file, so each is made large enough for the worst case.
// The pages that stay unused cost nothing.
Tape::Recording::Recording(const Tape& tape, std::size_t stackSize) {
  const std::scoped_lock lock(libraryMutex);
  const std::size_t operations = tape.mostOperations_;
  tag = unusedTag();
  trace_on(tag, 0, bufferSize(operations), bufferSize(3 * operations), bufferSize(operations),
           bufferSize(stackSize));
  try {
    tape.record_();
  } catch (...) {
    trace_off();
    removeTape(tag, ADOLC_REMOVE_FROM_CORE);
    throw;
  }
  trace_off();
}

Tape::Recording::~Recording() {
  const std::scoped_lock lock(libraryMutex);
  removeTape(tag, ADOLC_REMOVE_FROM_CORE);
}

std::size_t Tape::Recording::stackNeeded() const {
  const std::scoped_lock lock(libraryMutex);
  std::size_t statistics[STAT_SIZE];
  tapestats(tag, statistics);
  return 2 * statistics[TAY_STACK_SIZE];  // the count leaves out the base of a power
}

Tape::Tape(const Program& program, std::vector<int> variables)
    : mostOperations_(mostOperations(program.instructions()) + 2 * variables.size()),
      record_([&program, variables = std::move(variables)] { recordRows(program, variables); }),
      recording_(*this, 0) {}

Tape::Tape(const Program& program, std::vector<InstructionRange> functions)
    : mostOperations_(mostOperations(program.instructions())),
      record_(
          [&program, functions = std::move(functions)] { recordFunctions(program, functions); }),
      recording_(*this, 0) {}

void Tape::forward(Taylor& arguments, Taylor& results) { sweep(recording_, 0, arguments, results); }

// The stack of a reverse sweep has its size fixed at recording and lives as long as the recording,
// and the library allows 32 of them in a process. So reverse sweeps have recordings of their own,
// whose need is only known for certain once they are made, and only a few tapes keep theirs.
namespace {

constexpr int kKeptReverseRecordings = 16;
int keptReverseRecordings = 0;  // guarded by libraryMutex

bool reserveKeptRecording() {
  const std::scoped_lock lock(libraryMutex);
  if (keptReverseRecordings == kKeptReverseRecordings) return false;
  ++keptReverseRecordings;
  return true;
}

void releaseKeptRecording() {
  const std::scoped_lock lock(libraryMutex);
  --keptReverseRecordings;
}

}  // namespace

Tape::~Tape() {
  if (reverse_) releaseKeptRecording();
}

const Tape::Recording& Tape::reverseRecording(int order, std::optional<ReverseRecording>& once) {
  if (reverse_ && reverse_->order >= order) return reverse_->recording;
  if (reverse_) {
    reverse_.reset();
    releaseKeptRecording();
  }
  const bool keep = reserveKeptRecording();
  std::optional<ReverseRecording>& made = keep ? reverse_ : once;
  try {
    for (std::size_t stackSize = recording_.stackNeeded();;) {
      made.emplace(*this, stackSize * order, order);
      if (made->recording.stackNeeded() <= stackSize) break;
      stackSize = made->recording.stackNeeded();
    }
  } catch (...) {
    made.reset();
    if (keep) releaseKeptRecording();
    throw;
  }
  return made->recording;
}

std::vector<double> Tape::reverse(Taylor& arguments, std::vector<double> weights) {
  const int order = arguments.degree + 1;
  const std::size_t count = arguments.values.size();
  std::vector<double> derivatives(count * order);
  if (count == 0 || weights.empty()) return derivatives;

  std::optional<ReverseRecording> once;
  const Recording& recording = reverseRecording(order, once);
  Taylor results(weights.size(), arguments.degree);
  sweep(recording, order, arguments, results);
  const std::scoped_lock lock(libraryMutex);
  if (arguments.degree == 0) {  // the library's own first-order sweep is the faster
    fos_reverse(recording.tag, sizeOf(weights), static_cast<int>(count), weights.data(),
                derivatives.data());
  } else {
    hos_reverse(recording.tag, sizeOf(weights), static_cast<int>(count), arguments.degree,
                weights.data(), pointToRows(argumentRows_, derivatives, count));
  }
  return derivatives;
}

void Tape::sweep(const Recording& recording, int keep, Taylor& arguments, Taylor& results) {
  const int n = sizeOf(arguments.values);
  const int m = sizeOf(results.values);
  const std::scoped_lock lock(libraryMutex);
  if (arguments.degree == 0) {
    zos_forward(recording.tag, m, n, keep, arguments.values.data(), results.values.data());
  } else {
    hos_forward(recording.tag, m, n, arguments.degree, keep, arguments.values.data(),
                pointToRows(argumentRows_, arguments.higher, n), results.values.data(),
                pointToRows(resultRows_, results.higher, m));
  }
}

}  // namespace qv
