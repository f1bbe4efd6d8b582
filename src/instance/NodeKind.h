#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

enum class NodeCode : std::int16_t {
  plus = 1001,
  sum = 1002,
  minus = 1003,
  negate = 1004,
  times = 1005,
  divide = 1006,
  power = 1009,
  product = 1010,
  abs = 2001,
  square = 2005,
  sqrt = 2006,
  ln = 2007,
  exp = 2010,
  sin = 3001,
  cos = 3002,
  min = 4010,
  max = 4011,
  erf = 4625,
  number = 5001,
  pi = 5003,
  e = 5004,
  variable = 6001,
  conditional = 7001,
  allDiff = 7016,
};

/// The arity of the kinds that take any number of children.
inline constexpr int kAnyArity = -1;

/// What all expression nodes of one kind have in common.
struct NodeKind {
  NodeCode code;
  int arity;
  std::string_view tokenName;
  /// The name of its QViL element.
  std::string_view elementName = tokenName;
};

inline constexpr std::array<NodeKind, 24> kNodeKinds = {{
    {NodeCode::variable, kAnyArity, "variable"},
    {NodeCode::number, 0, "number"},
    {NodeCode::plus, 2, "plus"},
    {NodeCode::sum, kAnyArity, "sum"},
    {NodeCode::minus, 2, "minus"},
    {NodeCode::negate, 1, "negate"},
    {NodeCode::times, 2, "times"},
    {NodeCode::divide, 2, "divide"},
    {NodeCode::power, 2, "power"},
    {NodeCode::product, kAnyArity, "product"},
    {NodeCode::abs, 1, "abs"},
    {NodeCode::square, 1, "square"},
    {NodeCode::sqrt, 1, "sqrt", "squareRoot"},
    {NodeCode::ln, 1, "ln"},
    {NodeCode::exp, 1, "exp"},
    {NodeCode::sin, 1, "sin"},
    {NodeCode::cos, 1, "cos"},
    {NodeCode::min, kAnyArity, "min"},
    {NodeCode::max, kAnyArity, "max"},
    {NodeCode::erf, 1, "erf"},
    {NodeCode::pi, 0, "PI"},
    {NodeCode::e, 0, "E"},
    {NodeCode::conditional, 3, "if"},
    {NodeCode::allDiff, kAnyArity, "allDiff"},
}};

/// Throws ErrorClass for a value that is none of the enumerators.
const NodeKind& kindOf(NodeCode code);

/// The kind with that element name or token name.
std::optional<NodeCode> nodeCodeNamed(std::string_view name);

/// The erf node stands for the approximation tanh(a * (kErfLinear + kErfCubic * a * a)).
inline constexpr double kErfLinear = 993.0 / 880;
inline constexpr double kErfCubic = 89.0 / 880;

inline double erfApproximation(double a) { return std::tanh(a * (kErfLinear + kErfCubic * a * a)); }

}  // namespace qv
