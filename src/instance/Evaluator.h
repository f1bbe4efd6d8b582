#pragma once

#include <optional>
#include <span>
#include <vector>

#include "common/Sparse.h"
#include "instance/ChainRule.h"
#include "instance/JacobianStructure.h"
#include "instance/NonlinearRows.h"
#include "instance/Program.h"
#include "instance/RowSweeps.h"

namespace qv {

/// The values and derivatives of an instance at the current point. Each is computed at its first
/// request there, into an array that stays in place, so requests can come in any order.
class Evaluator {
 public:
  /// What the evaluator reads and fills; all of it belongs to the instance.
  struct Problem {
    int variableCount;
    const NonlinearRows& rows;
    std::span<const int> nonlinearVariables;
    std::span<const double> constraintConstants;
    std::span<const double> objectiveConstants;
    std::span<const SparseVector> objectiveCoefficients;
    std::span<const std::vector<double>> denseObjectiveCoefficients;
    std::span<std::vector<double>> objectiveGradients;
    JacobianStructure& jacobian;
  };

  /// Where the value of a row's nonlinear part comes from. Only the trees take every node kind.
  enum class Source { trees, tape };

  explicit Evaluator(const Problem& problem);

  /// Makes x the current point if it is new or the first.
  void announce(std::span<const double> x, bool new_x);

  /// Records the rows, once. Throws ErrorClass for a node kind that cannot be differentiated. What
  /// needs the tape does this by itself.
  void record() { recorded(); }

  double value(int idx);
  std::span<const double> objectiveValues(Source source);
  std::span<const double> constraintValues(Source source);

  /// Bring the problem's objective gradients, or its Jacobian, to the current point.
  void updateObjectiveGradients();
  void updateJacobian();

  /// Null without nonlinear variables.
  const SparseHessianMatrix* hessianStructure();

  /// Gives that structure its values. Multipliers that an array lacks count as 0.
  void updateHessian(std::span<const double> objLambda, std::span<const double> conLambda);
  bool hessianIsCurrent() const { return current_.hessian; }

  RowSweeps& sweeps() { return recorded().sweeps; }

 private:
  struct Recorded {
    Program program;
    /// Made at the first request for derivatives.
    std::optional<ChainRule> chainRule;
    RowSweeps sweeps;
    /// Of the program's instructions.
    std::vector<double> values;

    explicit Recorded(const Problem& problem);
  };

  /// The results that belong to the current point.
  struct Current {
    bool objectiveValues = false;
    bool constraintValues = false;
    bool tapeValues = false;
    bool derivatives = false;
    bool objectiveGradients = false;
    bool jacobian = false;
    bool hessian = false;
  };

  Recorded& recorded();
  std::span<const double> tapeValues();
  ChainRule& chainRule();
  /// The chain rule at the current point.
  ChainRule& derivatives();

  /// The value of a row without, and of, its nonlinear part.
  double linearValue(int idx) const;
  double nonlinearValue(const NonlinearRow& row, Source source);

  Problem problem_;
  /// The nonlinear rows, in the order of the program: first the objectives, then the constraints.
  std::span<const NonlinearRow> rows_;
  int objectiveRowCount_;
  std::optional<Recorded> recorded_;

  std::optional<std::vector<double>> x_;
  Current current_;
  std::vector<double> m_mdObjectiveFunctionValues;
  std::vector<double> m_mdConstraintFunctionValues;
  std::vector<double> m_vdRowMultipliers;
  std::optional<SparseHessianMatrix> m_lagrangianHessian;
};

}  // namespace qv
