#include "instance/Tape.h"

#include <adolc/adouble.h>
#include <adolc/interfaces.h>
#include <adolc/taping.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <numbers>
#include <span>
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

/// tanh(s) as 1 - 2 / (e^2s + 1) cancels as s nears 0, so there it is its Taylor polynomial, whose
/// terms fall at least 150-fold each from one to the next.
adouble hyperbolicTangent(const adouble& s) {
  constexpr double kSeriesBelow = 0.125;
  // The odd coefficients of tanh from s^15 down to s.
  constexpr double kSeries[] = {
      -929569.0 / 638512875, 21844.0 / 6081075, -1382.0 / 155925, 62.0 / 2835,
      -17.0 / 315,           2.0 / 15,          -1.0 / 3,         1};
  const adouble square = s * s;
  adouble series = kSeries[0];
  for (const double coefficient : std::span(kSeries).subspan(1)) {
    series = series * square + coefficient;
  }
  series = series * s;
  constexpr double kSaturated = 350;  // e^2s is finite, and tanh and its slopes are 1 and 0
  adouble tangent = exp(2 * fmax(fmin(s, kSaturated), -kSaturated));
  tangent = 1 - 2 / (tangent + 1);
  condassign(tangent, kSeriesBelow - fabs(s), series);
  return tangent;
}

void applyErf(adouble& u) { u = hyperbolicTangent((kErfLinear + kErfCubic * u * u) * u); }

/// base^exponent as std::pow has it: NaN for a negative base and a fractional exponent, and for a
/// zero base 0, 1 or infinity as the exponent is above, at or below 0. Whichever case holds, the
/// others are worked out too, on finite values, as a sweep back multiplies their 0 weights.
adouble powerOf(const adouble& base, const adouble& exponent) {
  const adouble one = 1.0;
  adouble magnitude;
  condassign(magnitude, fabs(base), fabs(base), one);  // 1 in place of 0
  adouble result = exp(exponent * log(magnitude));
  // |u|^v cos(pi v) is the real part of the complex power, u^v where v is whole.
  adouble negative = result * cos(std::numbers::pi * exponent);
  const adouble nan = std::numeric_limits<double>::quiet_NaN();
  condassign(negative, exponent - floor(exponent), nan);
  condassign(result, -base, negative);
  adouble zero = one;
  const adouble infinity = std::numeric_limits<double>::infinity();
  const adouble nothing = 0.0;
  condassign(zero, -exponent, infinity);
  condassign(zero, exponent, nothing);
  condeqassign(result, -fabs(base), zero);
  return result;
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
    case Op::exponential:
      u = powerOf(c, u);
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

bool isPower(Op op) { return op == Op::raise || op == Op::exponential; }

/// A bound on the operations that recording the instructions takes, their operands included.
std::size_t mostOperations(std::span<const Instruction> instructions) {
  std::size_t count = 0;
  for (const Instruction& instruction : instructions) {
    count += instruction.op == Op::erf ? 64 : isPower(instruction.op) ? 48 : 4;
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
      if (instruction.op == Op::raise) v = powerOf(stack.back(), v);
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
