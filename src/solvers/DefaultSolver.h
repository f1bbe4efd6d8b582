#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "instance_io/QViLReader.h"
#include "option_io/QVoLReader.h"
#include "result/QVrLWriter.h"

namespace qv {

struct SolverOption;

/// The driver of a solver library, made for one instance.
///
/// Give it the instance and the options, each as a model or as text, and call `solve`; a stage that
/// has not run yet runs first. Whatever fails in a stage leaves as an ErrorClass whose message is a
/// result document of status "error", which is also `resultText` from then on.
class DefaultSolver {
 public:
  /// The texts are read only when the models below are null.
  std::string instanceText;
  std::string optionText;
  std::string resultText;
  /// Not owned; what the driver reads from the texts lives as long as the driver.
  QVInstance* instance = nullptr;
  QVOption* options = nullptr;
  QVResult result;
  std::string solverName;
  /// Whether the library takes its conservative settings from the start (no presolve, no cuts,
  /// Ipopt's monotone barrier parameter) where it has any, rather than only for a second run.
  bool conservative = false;
  bool instanceBuilt = false;
  bool optionsSet = false;

  DefaultSolver() = default;
  DefaultSolver(const DefaultSolver&) = delete;
  DefaultSolver& operator=(const DefaultSolver&) = delete;

  /// Runs the library and writes `result` and `resultText` anew.
  virtual void solve() = 0;
  virtual void buildSolverInstance() = 0;
  virtual void setSolverOptions() = 0;
  virtual ~DefaultSolver() = default;

 protected:
  using Work = std::function<void()>;
  enum class OnFailure { staySilent, announce };

  // The frames of the three stages: order, flags, reading the texts and the report of a failure.
  void buildStage(OnFailure onFailure, const Work& work);
  void optionStage(const Work& work);
  void solveStage(const Work& work);

  bool hasSolverOptions() const;
  /// The options for that solver and those that name none, in document order.
  std::vector<const SolverOption*> solverOptionsFor(std::string_view solver) const;

 private:
  void runStage(OnFailure onFailure, const Work& work);

  QViLReader qvilReader_;
  QVoLReader qvolReader_;
  QVrLWriter qvrlWriter_;
};

/// The message for the exception that is being handled, whatever its type.
std::string currentErrorMessage();

/// Writes the report of a library failure to standard error, as the drivers built on Bonmin do
/// with what they catch, and throws it.
[[noreturn]] void failWith(const std::string& report);

}  // namespace qv
