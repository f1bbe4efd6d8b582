#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Numbers.h"
#include "common/Vectors.h"
#include "instance/QVExpressionTree.h"
#include "instance/TimeDomain.h"

// An optimization problem as a QViL document states it, one class for each element.
//
// Variables and constraints are numbered 0, 1, ... and objectives -1, -2, ...; a row is a
// constraint or an objective. An infinite bound is QVDBL_MAX or its negative. A slot of the three
// main lists stays empty until its entry is added.
//
// Every IsEqual here writes a trace line; see instance/Comparison.h.

namespace qv {

/// Continuous, binary, integer, semicontinuous, semiinteger or string.
constexpr bool isVariableType(char type) {
  return std::string_view("CBIDJS").find(type) != std::string_view::npos;
}

constexpr bool isObjectiveSense(std::string_view text) { return text == "min" || text == "max"; }

struct Variable {
  double lb = 0;
  double ub = QVDBL_MAX;
  char type = 'C';
  std::string name;

  static constexpr std::string_view kClassName = "Variable";
  bool IsEqual(const Variable& other) const;
};

struct Variables {
  int numberOfVariables = 0;
  std::vector<std::optional<Variable>> var;

  static constexpr std::string_view kClassName = "Variables";
  bool IsEqual(const Variables& other) const;
};

struct ObjCoef {
  int idx = -1;
  double value = 0;

  static constexpr std::string_view kClassName = "ObjCoef";
  bool IsEqual(const ObjCoef& other) const;
};

struct Objective {
  std::string name;
  std::string maxOrMin = "min";
  double constant = 0;
  /// NaN when not given.
  double weight = QVNaN();
  int numberOfObjCoef = 0;
  /// Of two entries for one variable the later holds.
  std::vector<ObjCoef> coef;

  static constexpr std::string_view kClassName = "Objective";
  bool IsEqual(const Objective& other) const;
};

struct Objectives {
  int numberOfObjectives = 0;
  std::vector<std::optional<Objective>> obj;

  static constexpr std::string_view kClassName = "Objectives";
  bool IsEqual(const Objectives& other) const;
};

struct Constraint {
  std::string name;
  double constant = 0;
  double lb = -QVDBL_MAX;
  double ub = QVDBL_MAX;

  static constexpr std::string_view kClassName = "Constraint";
  bool IsEqual(const Constraint& other) const;
};

struct Constraints {
  int numberOfConstraints = 0;
  std::vector<std::optional<Constraint>> con;

  static constexpr std::string_view kClassName = "Constraints";
  bool IsEqual(const Constraints& other) const;
};

/// The constraint matrix: column major when rowIdx has elements, row major when colIdx has.
struct LinearConstraintCoefficients {
  int numberOfValues = 0;
  IntVector start;
  IntVector rowIdx;
  IntVector colIdx;
  DoubleVector value;
  /// How many starts the reader found.
  int numberOfStartElements = 0;

  static constexpr std::string_view kClassName = "LinearConstraintCoefficients";
  bool IsEqual(const LinearConstraintCoefficients& other) const;
};

/// coef * x[idxOne] * x[idxTwo], added to row idx.
struct QuadraticTerm {
  int idx = 0;
  int idxOne = -1;
  int idxTwo = -1;
  double coef = 0;

  static constexpr std::string_view kClassName = "QuadraticTerm";
  bool IsEqual(const QuadraticTerm& other) const;
};

struct QuadraticCoefficients {
  int numberOfQuadraticTerms = 0;
  std::vector<QuadraticTerm> qTerm;

  static constexpr std::string_view kClassName = "QuadraticCoefficients";
  bool IsEqual(const QuadraticCoefficients& other) const;
};

/// An expression that is added to row idx. A row may have several.
struct Nl {
  int idx = 0;
  std::optional<QVExpressionTree> expressionTree;

  static constexpr std::string_view kClassName = "Nl";
  bool IsEqual(const Nl& other) const;
};

struct NonlinearExpressions {
  int numberOfNonlinearExpressions = 0;
  std::vector<Nl> nl;

  static constexpr std::string_view kClassName = "NonlinearExpressions";
  bool IsEqual(const NonlinearExpressions& other) const;
};

/// All parts but the time domain exist, empty, from the start.
struct InstanceData {
  std::optional<Variables> variables{std::in_place};
  std::optional<Objectives> objectives{std::in_place};
  std::optional<Constraints> constraints{std::in_place};
  std::optional<LinearConstraintCoefficients> linearConstraintCoefficients{std::in_place};
  std::optional<QuadraticCoefficients> quadraticCoefficients{std::in_place};
  std::optional<NonlinearExpressions> nonlinearExpressions{std::in_place};
  /// Takes no part in comparisons.
  std::optional<TimeDomain> timeDomain;

  static constexpr std::string_view kClassName = "InstanceData";
  bool IsEqual(const InstanceData& other) const;
};

/// The short form of a header. That of QVInstance is a GeneralFileHeader.
struct InstanceHeader {
  std::string name;
  std::string source;
  std::string description;

  static constexpr std::string_view kClassName = "InstanceHeader";
  bool IsEqual(const InstanceHeader& other) const;
};

}  // namespace qv
