// The solve's process of its own, at the edges: what happens to it while the library solves.

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ProgramFixture.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using namespace std::chrono_literals;
using SolveProcess = ProgramFixture;

int countOf(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

std::string solverOptions(std::string_view solver, const std::vector<std::string>& options) {
  std::string document =
      R"(<qvol xmlns="urn:quorvane:qv"><optimization><solverOptions numberOfSolverOptions=")" +
      std::to_string(options.size()) + "\">";
  for (const std::string& option : options) {
    document += "<solverOption solver=\"" + std::string(solver) + "\" " + option + "/>";
  }
  return document + "</solverOptions></optimization></qvol>";
}

/// A market split: binary x with sum_j a_ij x_j + p_i - m_i = d_i, the slacks p and m as small as
/// can be. Cbc finds points at once and searches far longer than a test lasts for the best.
class SplitProblem {
 public:
  static constexpr int kRows = 5;
  static constexpr int kColumns = 40;

  SplitProblem() {
    std::minstd_rand numbers(1);
    for (auto& row : weights_) {
      for (int& weight : row) weight = static_cast<int>(numbers() % 100);
    }
  }

  /// The columns are x, then p and m of each row in turn.
  std::string mps() const {
    std::ostringstream text;
    text << "NAME SPLIT\nROWS\n N COST\n";
    for (int i = 0; i < kRows; ++i) text << " E R" << i << '\n';
    text << "COLUMNS\n    MARKER 'MARKER' 'INTORG'\n";
    for (int j = 0; j < kColumns; ++j) {
      for (int i = 0; i < kRows; ++i)
        text << "    X" << j << " R" << i << ' ' << weights_[i][j] << '\n';
    }
    text << "    MARKER 'MARKER' 'INTEND'\n";
    for (int i = 0; i < kRows; ++i) {
      text << "    P" << i << " COST 1 R" << i << " 1\n    M" << i << " COST 1 R" << i << " -1\n";
    }
    text << "RHS\n";
    for (int i = 0; i < kRows; ++i) text << "    RHS R" << i << ' ' << target(i) << '\n';
    text << "BOUNDS\n";
    for (int j = 0; j < kColumns; ++j) text << " UP BND X" << j << " 1\n";
    text << "ENDATA\n";
    return text.str();
  }

  /// Whether the values are a point of the problem whose objective value is `objective`.
  bool feasible(const std::vector<double>& values, double objective) const {
    constexpr double kTolerance = 1e-6;
    if (values.size() != kColumns + 2 * kRows) return false;
    double slacks = 0;
    for (int i = 0; i < kRows; ++i) {
      const double plus = values[kColumns + 2 * i];
      const double minus = values[kColumns + 2 * i + 1];
      if (plus < -kTolerance || minus < -kTolerance) return false;
      double sum = plus - minus;
      for (int j = 0; j < kColumns; ++j) sum += weights_[i][j] * values[j];
      if (std::abs(sum - target(i)) > kTolerance) return false;
      slacks += plus + minus;
    }
    for (int j = 0; j < kColumns; ++j) {
      if (std::abs(values[j] - std::round(values[j])) > kTolerance) return false;
      if (values[j] < -kTolerance || values[j] > 1 + kTolerance) return false;
    }
    return std::abs(slacks - objective) < kTolerance;
  }

 private:
  int target(int row) const {
    int sum = 0;
    for (const int weight : weights_[row]) sum += weight;
    return sum / 2;
  }

  int weights_[kRows][kColumns] = {};
};

std::vector<double> valuesOf(std::string_view document) {
  std::vector<double> values;
  for (const std::string& value : XmlDocument(document).texts("//variables/values/var")) {
    values.push_back(std::stod(value));
  }
  return values;
}

class SolveUnderWay : public SolveProcess {
 protected:
  SolveUnderWay() {
    directory.write("split.mps", split.mps());
    directory.write("log.qvol", solverOptions("cbc", {R"(name="log" value="2")"}));
  }

  /// Starts a long Cbc search and waits until it has found a point.
  RunningProgram startSearch(Arguments arguments = {}, std::string_view input = "") const {
    if (input.empty()) {
      arguments.insert(arguments.end(),
                       {"-mps", "split.mps", "-qvol", "log.qvol", "-solver", "cbc"});
    }
    RunningProgram program = start(std::move(arguments), input);
    program.awaitOutput("Integer solution");
    return program;
  }

  const SplitProblem split;
};

TEST_F(SolveUnderWay, CtrlCStopsTheSearchAndTheBestPointIsReportedThenTheShellGoesOn) {
  const RunningProgram program =
      startSearch({}, "mps split.mps\nqvol log.qvol\nsolver cbc\nsolve\nquit\n");
  program.signalGroup(SIGINT);  // as the terminal sends it
  const Outcome outcome = program.finish();

  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.output, testing::HasSubstr("Partial search"));  // Cbc's own word for it
  const std::string result =
      Outcome{0, outcome.output.substr(outcome.output.find("<?xml"))}.result();
  EXPECT_EQ(XmlDocument(result).text("//generalStatus/@type"), "normal") << result;
  EXPECT_TRUE(split.feasible(valuesOf(result), objectiveOf(result))) << result;
  // The shell took the next line, quit, after the solve.
  EXPECT_EQ(countOf(outcome.output, "Please enter a command"), 5);
}

}  // namespace
}  // namespace qv::test
