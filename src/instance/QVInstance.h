#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/GeneralTypes.h"
#include "common/Sparse.h"
#include "instance/InstanceArrays.h"
#include "instance/InstanceData.h"
#include "instance/JacobianStructure.h"
#include "instance/NonlinearRows.h"
#include "instance/RowTrees.h"

namespace qv {

class Evaluator;

/// An optimization problem: the document that states it, and what solvers need derived from that.
///
/// Build the document first. Counts, arrays and trees are derived at their first request and do not
/// follow later changes; deriving them never changes the document. Spans and pointers that are
/// returned belong to the instance. A getter throws ErrorClass when the part of the document that
/// it needs is absent or inconsistent. One thread uses an instance at a time.
class QVInstance {
 public:
  std::optional<GeneralFileHeader> instanceHeader{std::in_place};
  InstanceData instanceData;

  QVInstance();
  QVInstance(const QVInstance&) = delete;
  QVInstance& operator=(const QVInstance&) = delete;

  /// Writes trace lines on standard output for the row trees and index lists that were requested.
  ~QVInstance();

  /// Compares the documents without their time domains; see instance/Comparison.h.
  bool IsEqual(const QVInstance& other) const;
  static constexpr std::string_view kClassName = "QVInstance";

  // Building (Building.cpp). False means that the arguments were refused.

  bool setInstanceName(std::string name);
  bool setInstanceSource(std::string source);
  bool setInstanceDescription(std::string description);

  /// Give a list that many slots. Variables and constraints that fit stay; objectives do not.
  bool setVariableNumber(int number);
  bool setObjectiveNumber(int number);
  bool setConstraintNumber(int number);

  /// Fill a slot. An unknown variable type becomes 'C'. Objectives have the indexes -1, -2, ...;
  /// one with an unknown sense is refused, and leaves a default objective of its name in the slot.
  bool addVariable(int index, std::string name, double lowerBound, double upperBound, char type);
  bool addObjective(int index, std::string name, std::string maxOrMin, double constant,
                    double weight, const SparseVector& objectiveCoefficients);
  bool addConstraint(int index, std::string name, double lowerBound, double upperBound,
                     double constant);

  /// Fill all slots; `number` must be the count that was set, or ErrorClass is thrown. An empty
  /// array leaves its field at the default, and one that is too short is refused.
  bool setVariables(int number, std::span<const std::string> names,
                    std::span<const double> lowerBounds, std::span<const double> upperBounds,
                    std::span<const char> types);
  bool setObjectives(int number, std::span<const std::string> names,
                     std::span<const std::string> maxOrMins, std::span<const double> constants,
                     std::span<const double> weights,
                     std::span<const SparseVector> objectiveCoefficients);
  bool setConstraints(int number, std::span<const std::string> names,
                      std::span<const double> lowerBounds, std::span<const double> upperBounds,
                      std::span<const double> constants);

  /// Each array is used from its begin to its end position, both inclusive. An array that is used
  /// whole is adopted: move it in, or lend it with Array::borrow.
  bool setLinearConstraintCoefficients(int numberOfValues, bool isColumnMajor, Array<double> values,
                                       int valuesBegin, int valuesEnd, Array<int> indexes,
                                       int indexesBegin, int indexesEnd, Array<int> starts,
                                       int startsBegin, int startsEnd);

  /// Copies the terms from `begin` to `end`, both inclusive. No terms at all remove the part.
  bool setQuadraticTerms(int numberOfQuadraticTerms, std::span<const int> rowIndexes,
                         std::span<const int> varOneIndexes, std::span<const int> varTwoIndexes,
                         std::span<const double> coefficients, int begin, int end);

  /// Replaces the nonlinear expressions by one product for each term.
  bool setQuadraticTermsInNonlinearExpressions(int number, std::span<const int> rowIndexes,
                                               std::span<const int> varOneIndexes,
                                               std::span<const int> varTwoIndexes,
                                               std::span<const double> coefficients);

  // Counts and arrays (DerivedData.cpp). Entry k of an objective array belongs to row -(k + 1).

  std::string getInstanceName();
  std::string getInstanceSource();
  std::string getInstanceDescription();

  int getVariableNumber();
  int getObjectiveNumber();
  int getConstraintNumber();
  /// 0 for an instance without variables or without constraints.
  int getLinearConstraintCoefficientNumber();
  int getNumberOfQuadraticTerms();
  int getNumberOfNonlinearExpressions();

  /// Check a part and derive its arrays. The getters do so by themselves.
  bool processVariables();
  bool processObjectives();
  bool processConstraints();
  bool processLinearConstraintCoefficients();

  std::span<const std::string> getVariableNames();
  std::span<const char> getVariableTypes();
  std::span<const double> getVariableLowerBounds();
  std::span<const double> getVariableUpperBounds();
  int getNumberOfIntegerVariables();
  int getNumberOfBinaryVariables();
  int getNumberOfSemiContinuousVariables();
  int getNumberOfSemiIntegerVariables();
  int getNumberOfStringVariables();

  std::span<const std::string> getObjectiveNames();
  std::span<const std::string> getObjectiveMaxOrMins();
  std::span<const double> getObjectiveConstants();
  std::span<const double> getObjectiveWeights();
  /// A variable that an objective lists twice appears, and counts, once: with its later entry.
  std::span<const SparseVector> getObjectiveCoefficients();
  std::span<const int> getObjectiveCoefficientNumbers();
  std::span<const std::vector<double>> getDenseObjectiveCoefficients();

  std::span<const std::string> getConstraintNames();
  /// 'U' unbounded, 'E' equality, 'L' upper bound only, 'G' lower bound only, 'R' range.
  std::span<const char> getConstraintTypes();
  std::span<const double> getConstraintLowerBounds();
  std::span<const double> getConstraintUpperBounds();
  std::span<const double> getConstraintConstants();

  /// Whether the document stores the matrix by columns. That major costs nothing; the other is
  /// converted once. Both are null when there are no coefficients.
  bool getLinearConstraintCoefficientMajor();
  const SparseMatrix* getLinearConstraintCoefficientsInColumnMajor();
  const SparseMatrix* getLinearConstraintCoefficientsInRowMajor();

  /// Null when there are none.
  const QuadraticTerms* getQuadraticTerms();

  // Nonlinear structure (NonlinearStructure.cpp).
  //
  // The tree of a row is at first the sum of its expressions. The quadratic terms join the trees
  // when the structures are initialized, which the "Mod" getters see to; the linear terms of a
  // constraint's nonlinear variables join with the Jacobian structure. Trees are made only when
  // one is asked for. Index lists are ascending and keep the state of their first request.

  /// Checks the whole nonlinear part and merges the quadratic terms.
  bool initializeNonLinearStructures();
  void duplicateExpressionTreesMap();
  bool addQTermsToExressionTree();

  /// The checked nonlinear part, row by row, without making any tree.
  const NonlinearRows& getNonlinearRows();

  /// The variables of the nonlinear part, ascending; and the map from each to its position.
  std::span<const int> getNonlinearVariableIndexes();
  std::map<int, int> getAllNonlinearVariablesIndexMap();

  int getNumberOfNonlinearObjectives();
  int getNumberOfNonlinearConstraints();
  std::span<const int> getQuadraticRowIndexes();
  int getNumberOfQuadraticRowIndexes();

  std::map<int, QVExpressionTree*> getAllNonlinearExpressionTrees();
  /// Null for a row without a tree; the two node lists throw ErrorClass for it.
  QVExpressionTree* getNonlinearExpressionTree(int rowIdx);
  std::vector<QVnLNode*> getNonlinearExpressionTreeInPrefix(int rowIdx);
  std::vector<QVnLNode*> getNonlinearExpressionTreeInPostfix(int rowIdx);
  std::span<const int> getNonlinearExpressionTreeIndexes();
  int getNumberOfNonlinearExpressionTreeIndexes();

  std::map<int, QVExpressionTree*> getAllNonlinearExpressionTreesMod();
  QVExpressionTree* getNonlinearExpressionTreeMod(int rowIdx);
  std::vector<QVnLNode*> getNonlinearExpressionTreeModInPrefix(int rowIdx);
  std::vector<QVnLNode*> getNonlinearExpressionTreeModInPostfix(int rowIdx);
  std::span<const int> getNonlinearExpressionTreeModIndexes();
  int getNumberOfNonlinearExpressionTreeModIndexes();

  // Values and derivatives (Evaluation.cpp).
  //
  // x holds all variables. Pass new_x with the first request at a point: without it, x is not read
  // and the results are those of the point announced last. Requests can come in any order. What
  // they return stays in place and is overwritten at another point.
  //
  // highestOrder (0, 1 or 2) says how far to evaluate on the way. Only order 2 reads the
  // multipliers. `conLambda` has one for each constraint, and objectives past the end of
  // `objLambda` have the multiplier 0.
  //
  // The if, min, max and allDiff nodes cannot be differentiated. For an instance with one, only the
  // Jacobian structure and the values without a highestOrder are to be had; the rest throws.

  using Doubles = std::span<const double>;

  /// Whether requests with a highestOrder take values from the trees instead of the tape.
  bool useExpressionTreesForFunctionValues = false;

  /// Preparations, which every operation that needs them makes by itself.
  bool initForAlgDiff();
  bool initObjGradients();

  /// The entries that are not constant are 0 until the first evaluation.
  const SparseJacobianMatrix& getJacobianSparsityPattern();
  /// Build that structure; false when the document stores its coefficients in the other major.
  bool getSparseJacobianFromColumnMajor();
  bool getSparseJacobianFromRowMajor();

  /// The upper triangle, row by row, for any multipliers. Null without nonlinear variables.
  const SparseHessianMatrix* getLagrangianHessianSparsityPattern();
  /// The number of its entries.
  int getADSparsityHessian();

  /// The sum of the nonlinear rows' trees, each times a multiplier. The multipliers are variables
  /// that follow those of the instance: first one for each constraint, then for each objective.
  QVExpressionTree& getLagrangianExpTree();

  /// Evaluate everything up to an order; those without new_x do so at the current point.
  bool getIterateResults(Doubles x, Doubles objLambda, Doubles conLambda, bool new_x,
                         int highestOrder);
  bool getZeroOrderResults(Doubles x, Doubles objLambda, Doubles conLambda);
  bool getFirstOrderResults(Doubles x, Doubles objLambda, Doubles conLambda);
  bool getSecondOrderResults(Doubles x, Doubles objLambda, Doubles conLambda);

  double calculateFunctionValue(int idx, Doubles x, bool new_x);
  Doubles calculateAllObjectiveFunctionValues(Doubles x, bool new_x);
  Doubles calculateAllObjectiveFunctionValues(Doubles x, Doubles objLambda, Doubles conLambda,
                                              bool new_x, int highestOrder);
  Doubles calculateAllConstraintFunctionValues(Doubles x, bool new_x);
  Doubles calculateAllConstraintFunctionValues(Doubles x, Doubles objLambda, Doubles conLambda,
                                               bool new_x, int highestOrder);

  /// Dense, over all variables. objIdx is -1 for the first objective.
  Doubles calculateObjectiveFunctionGradient(Doubles x, int objIdx, bool new_x);
  Doubles calculateObjectiveFunctionGradient(Doubles x, Doubles objLambda, Doubles conLambda,
                                             int objIdx, bool new_x, int highestOrder);
  std::span<const std::vector<double>> calculateAllObjectiveFunctionGradients(
      Doubles x, Doubles objLambda, Doubles conLambda, bool new_x, int highestOrder);

  /// A copy of one row of the Jacobian.
  SparseVector calculateConstraintFunctionGradient(Doubles x, int idx, bool new_x);
  SparseVector calculateConstraintFunctionGradient(Doubles x, Doubles objLambda, Doubles conLambda,
                                                   int idx, bool new_x, int highestOrder);
  const SparseJacobianMatrix& calculateAllConstraintFunctionGradients(Doubles x, Doubles objLambda,
                                                                      Doubles conLambda, bool new_x,
                                                                      int highestOrder);

  /// The structure of getLagrangianHessianSparsityPattern, with the values for these multipliers or
  /// for row idx alone.
  const SparseHessianMatrix* calculateLagrangianHessian(Doubles x, Doubles objLambda,
                                                        Doubles conLambda, bool new_x,
                                                        int highestOrder);
  const SparseHessianMatrix* calculateHessian(Doubles x, int idx, bool new_x);

  /// The tape is the function from the nonlinear variables to the trees of the nonlinear rows, both
  /// in ascending order. It is recorded once and holds at every point, so x plays no part.
  bool createQVADFun(Doubles x);

  /// Takes the arguments' Taylor coefficients of order p, keeps the lower ones of earlier sweeps,
  /// and returns the rows' coefficients of order p. A new point counts as a sweep of order 0.
  std::vector<double> forwardAD(int p, Doubles x);

  /// After forward sweeps up to order p - 1: entry i * p + k is the derivative by argument i of the
  /// coefficient of order k of the sum of the rows, weighted by w.
  std::vector<double> reverseAD(int p, Doubles w);

  // Listings (Listing.cpp). They return the text and print nothing.

  std::string printModel();
  /// For a row that does not exist, a line that says so.
  std::string printModel(int rowIdx);
  std::string getNonlinearExpressionTreeInInfix(int rowIdx);

  // Time domain (TimeDomain.cpp). Stages and an interval exclude each other: only setTimeDomain
  // changes from one to the other.

  /// "stages", "interval" or "none".
  bool setTimeDomain(std::string_view format);
  bool setTimeDomainInterval(double start, double horizon);
  /// New stages, each with every objective and no variables or constraints. `names` may be empty.
  bool setTimeDomainStages(int number, std::span<const std::string> names);

  /// Give each stage a run of members, or a list of them. Members that do not divide the instance
  /// among the stages are stored all the same, and the result is false.
  bool setTimeDomainStageVariablesOrdered(int numberOfStages, std::span<const int> counts,
                                          std::span<const int> startIdx);
  bool setTimeDomainStageConstraintsOrdered(int numberOfStages, std::span<const int> counts,
                                            std::span<const int> startIdx);
  bool setTimeDomainStageObjectivesOrdered(int numberOfStages, std::span<const int> counts,
                                           std::span<const int> startIdx);
  bool setTimeDomainStageVariablesUnordered(int numberOfStages, std::span<const int> counts,
                                            std::span<const std::vector<int>> indexes);
  bool setTimeDomainStageConstraintsUnordered(int numberOfStages, std::span<const int> counts,
                                              std::span<const std::vector<int>> indexes);
  bool setTimeDomainStageObjectivesUnordered(int numberOfStages, std::span<const int> counts,
                                             std::span<const std::vector<int>> indexes);

  /// "stages", "interval" or empty.
  std::string getTimeDomainFormat() const;
  /// 1 without stages.
  int getTimeDomainStageNumber() const;
  double getTimeDomainIntervalStart() const;
  double getTimeDomainIntervalHorizon() const;

  /// One entry for each stage, valid until the same getter is called again. A list of members is
  /// empty until the matching counts have been fetched.
  std::span<const std::string> getTimeDomainStageNames();
  std::span<const int> getTimeDomainStageNumberOfVariables();
  std::span<const int> getTimeDomainStageNumberOfConstraints();
  std::span<const int> getTimeDomainStageNumberOfObjectives();
  std::span<const std::vector<int>> getTimeDomainStageVarList();
  std::span<const std::vector<int>> getTimeDomainStageConList();
  std::span<const std::vector<int>> getTimeDomainStageObjList();

 private:
  /// All that depends on the numbers of variables, objectives and constraints.
  struct SizedData {
    int m_iVariableNumber = -1;
    int m_iObjectiveNumber = -1;
    int m_iConstraintNumber = -1;
    int m_iLinearConstraintCoefficientNumber = -1;
    std::optional<VariableArrays> variables;
    std::optional<ObjectiveArrays> objectives;
    std::optional<ConstraintArrays> constraints;
    std::optional<ConstraintMatrix> matrix;
    std::vector<std::string> m_msVariableNames;
    std::vector<std::string> m_msConstraintNames;
    std::vector<std::vector<double>> m_mmdDenseObjectiveCoefficients;
  };

  const VariableArrays& variableArrays();
  const ObjectiveArrays& objectiveArrays();
  const ConstraintArrays& constraintArrays();
  ConstraintMatrix& constraintMatrix();
  void dropDataOfOutdatedCounts();

  const NonlinearRows& groupedRows();
  RowTrees& rowTrees();
  bool hasTree(const NonlinearRow& row) const;
  std::vector<int> rowsWithTrees();
  /// From now on a constraint's tree includes the linear terms of its variables.
  void addLinearTermsToExpressionTrees();

  Evaluator& evaluator();
  Evaluator& evaluatorAt(Doubles x, bool new_x);
  /// As getIterateResults, for a caller to whom the Hessian for any multipliers will do.
  void reachOrder(Doubles x, Doubles objLambda, Doubles conLambda, bool new_x, int highestOrder);

  std::string objectiveText(int rowIdx);
  std::string constraintText(int rowIdx);

  SizedData sized_;
  std::string m_sInstanceName;
  std::string m_sInstanceSource;
  std::string m_sInstanceDescription;
  int m_iNumberOfQuadraticTerms = -1;
  int m_iNumberOfNonlinearExpressions = -1;
  std::optional<QuadraticTerms> m_quadraticTerms;

  std::optional<NonlinearRows> groupedRows_;
  std::optional<RowTrees> rowTrees_;
  bool m_bNonlinearExpressionTreesModCopied = false;
  bool m_bQuadraticTermsMerged = false;
  bool linearTermsMerged_ = false;
  bool m_bNonlinearStructuresInitialized = false;
  std::vector<int> m_miNonlinearVariableIndexes;
  std::optional<std::vector<int>> m_miQuadraticRowIndexes;
  std::optional<std::vector<int>> m_miNonlinearExpressionTreeIndexes;
  std::optional<std::vector<int>> m_miNonlinearExpressionTreeModIndexes;

  std::optional<JacobianStructure> m_jacobian;
  std::optional<QVExpressionTree> m_lagrangianExpTree;
  std::vector<std::vector<double>> m_mmdObjectiveGradients;
  std::unique_ptr<Evaluator> evaluator_;

  std::vector<std::string> m_msTimeDomainStageNames;
  std::vector<int> m_miTimeDomainStageNumberOfVariables;
  std::vector<int> m_miTimeDomainStageNumberOfConstraints;
  std::vector<int> m_miTimeDomainStageNumberOfObjectives;
  std::vector<std::vector<int>> m_mmiTimeDomainStageVarList;
  std::vector<std::vector<int>> m_mmiTimeDomainStageConList;
  std::vector<std::vector<int>> m_mmiTimeDomainStageObjList;
};

}  // namespace qv
