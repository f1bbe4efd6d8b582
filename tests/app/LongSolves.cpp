/*
 * Generates large optimization problems as MPS or QViL text and checks points against the same
 * data. The two random problems draw their numbers once, in the constructor, from a fixed seed;
 * the writers and the feasibility checks only read them afterwards. Writers and checks agree on
 * the order of the columns, so a change to one has to be made in the other. Solver options are
 * written, and the values of a result read back, by two free functions.
 */
#include "app/LongSolves.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "support/XmlDocument.h"

namespace qv::test {
namespace {

// Bounds and integrality use this as an absolute tolerance, while the rows of the two random
// problems scale it to the size of their numbers.
constexpr double kTolerance = 1e-6;

/// The QViL document of a problem whose rows are given in row major.
struct QViLRows {
  // Row i occupies the positions from starts[i] up to, but not including, starts[i + 1], so there
  // is one start more than there are rows. A row of two entries followed by one of three gives 0,
  // 2, 5.
  std::vector<int> starts = {0};
  std::vector<int> columns;
  std::vector<double> values;

  void add(int column, double value) {
    columns.push_back(column);
    values.push_back(value);
  }
  // Has to be called once after the entries of each row, even a row without entries, or the
  // following entries join the wrong row.
  void endRow() { starts.push_back(static_cast<int>(columns.size())); }

  std::string xml() const {
    std::ostringstream text;
    text << "<linearConstraintCoefficients numberOfValues=\"" << values.size() << "\"><start>";
    for (const int start : starts) text << "<el>" << start << "</el>";
    text << "</start><colIdx>";
    for (const int column : columns) text << "<el>" << column << "</el>";
    text << "</colIdx><value>";
    for (const double value : values) text << "<el>" << value << "</el>";
    text << "</value></linearConstraintCoefficients>";
    return text.str();
  }
};

}  // namespace

// The option texts are inserted unescaped, so each has to be well-formed XML attributes already,
// and none may repeat the solver attribute.
std::string solverOptions(std::string_view solver, const std::vector<std::string>& options) {
  std::string document =
      R"(<qvol xmlns="urn:quorvane:qv"><optimization><solverOptions numberOfSolverOptions=")" +
      std::to_string(options.size()) + "\">";
  for (const std::string& option : options) {
    document += "<solverOption solver=\"" + std::string(solver) + "\" " + option + "/>";
  }
  return document + "</solverOptions></optimization></qvol>";
}

// Values keep the order of the document. A result without a point gives an empty vector, and text
// that is not a number makes std::stod throw.
std::vector<double> valuesOf(std::string_view document) {
  std::vector<double> values;
  for (const std::string& value : XmlDocument(document).texts("//variables/values/var")) {
    values.push_back(std::stod(value));
  }
  return values;
}

SplitProblem::SplitProblem() {
  // The standard fixes the sequence of minstd_rand but not the results of its distributions, so
  // seeding it and taking a remainder gives the same weights, 0 to 99, on every platform.
  std::minstd_rand numbers(1);
  for (auto& row : weights_) {
    for (int& weight : row) weight = static_cast<int>(numbers() % 100);
  }
}

std::string SplitProblem::mps() const {
  std::ostringstream text;
  text << "NAME SPLIT\nROWS\n N COST\n";
  for (int i = 0; i < kRows; ++i) text << " E R" << i << '\n';
  // The columns between INTORG and INTEND are integer. The slacks are written after INTEND and so
  // stay continuous.
  text << "COLUMNS\n    MARKER 'MARKER' 'INTORG'\n";
  for (int j = 0; j < kColumns; ++j) {
    for (int i = 0; i < kRows; ++i)
      text << "    X" << j << " R" << i << ' ' << weights_[i][j] << '\n';
  }
  text << "    MARKER 'MARKER' 'INTEND'\n";
  for (int i = 0; i < kRows; ++i) {
    // P adds to its row and M subtracts from it, so the pair can make up a difference of either
    // sign, at a cost of 1 per unit.
    text << "    P" << i << " COST 1 R" << i << " 1\n    M" << i << " COST 1 R" << i << " -1\n";
  }
  text << "RHS\n";
  for (int i = 0; i < kRows; ++i) text << "    RHS R" << i << ' ' << target(i) << '\n';
  text << "BOUNDS\n";
  // The upper bound of 1, with the default lower bound of 0, makes the integer columns binary.
  for (int j = 0; j < kColumns; ++j) text << " UP BND X" << j << " 1\n";
  text << "ENDATA\n";
  return text.str();
}

std::string SplitProblem::qvil() const {
  constexpr int kVariables = kColumns + 2 * kRows;
  std::ostringstream text;
  text << R"(<qvil xmlns="urn:quorvane:qv"><instanceData><variables numberOfVariables=")"
       << kVariables << "\">";
  for (int j = 0; j < kColumns; ++j) text << R"(<var type="B"/>)";
  for (int k = kColumns; k < kVariables; ++k) text << "<var/>";
  text << R"(</variables><objectives numberOfObjectives="1"><obj maxOrMin="min"/></objectives>)"
       << R"(<constraints numberOfConstraints=")" << kRows << "\">";
  QViLRows rows;
  for (int i = 0; i < kRows; ++i) {
    text << "<con lb=\"" << target(i) << "\" ub=\"" << target(i) << "\"/>";
    for (int j = 0; j < kColumns; ++j) {
      // Zero weights are left out here, though mps() writes them; the rows mean the same.
      if (weights_[i][j] != 0) rows.add(j, weights_[i][j]);
    }
    // The slacks of a row are neighbours behind the 40 binaries: row 0 has columns 40 and 41, row
    // 4 has 48 and 49. feasible() reads them from the same places.
    rows.add(kColumns + 2 * i, 1);
    rows.add(kColumns + 2 * i + 1, -1);
    rows.endRow();
  }
  text << "</constraints>" << rows.xml() << R"(<quadraticCoefficients numberOfQuadraticTerms=")"
       << kVariables - kColumns << "\">";
  // One square per slack, 10 in all, which has to match the count written above; idx -1 stands for
  // the objective.
  for (int k = kColumns; k < kVariables; ++k) {
    text << R"(<qTerm idx="-1" idxOne=")" << k << R"(" idxTwo=")" << k << R"(" coef="1"/>)";
  }
  text << "</quadraticCoefficients></instanceData></qvil>";
  return text.str();
}

bool SplitProblem::feasible(const std::vector<double>& values) const {
  if (values.size() != kColumns + 2 * kRows) return false;
  for (int i = 0; i < kRows; ++i) {
    const double plus = values[kColumns + 2 * i];
    const double minus = values[kColumns + 2 * i + 1];
    if (plus < -kTolerance || minus < -kTolerance) return false;
    double sum = plus - minus;
    // Adds up magnitudes, so that large terms which cancel in sum still widen the tolerance. With
    // terms at 999 a row may be off by 0.001.
    double terms = plus + minus;
    for (int j = 0; j < kColumns; ++j) {
      sum += weights_[i][j] * values[j];
      terms += std::abs(weights_[i][j] * values[j]);
    }
    // As the libraries meet a row: within a tolerance scaled to its terms.
    if (std::abs(sum - target(i)) > kTolerance * (1 + terms)) return false;
  }
  for (int j = 0; j < kColumns; ++j) {
    // A value need only be near an integer: 0.9999995 passes and 0.99999 does not.
    if (std::abs(values[j] - std::round(values[j])) > kTolerance) return false;
    if (values[j] < -kTolerance || values[j] > 1 + kTolerance) return false;
  }
  return true;
}

double SplitProblem::slacks(const std::vector<double>& values) {
  double sum = 0;
  // Everything behind the binaries is a slack; a vector with no more than 40 values gives 0.
  for (std::size_t k = kColumns; k < values.size(); ++k) sum += values[k];
  return sum;
}

int SplitProblem::target(int row) const {
  int sum = 0;
  for (const int weight : weights_[row]) sum += weight;
  // Half the weights of the row, rounded down: a sum of 2001 gives 1000. The slacks take up
  // whatever the binaries miss, so the problem always has a point.
  return sum / 2;
}

LargeLinearProgram::LargeLinearProgram() : columns_(kColumns) {
  std::minstd_rand numbers(2);
  // Both ends are included: between(5, 50) adds a remainder of 0 to 45 to 5. Each call uses up one
  // number, so adding or reordering calls changes the whole problem.
  const auto between = [&](int low, int high) {
    return low + static_cast<int>(numbers() % static_cast<unsigned>(high - low + 1));
  };
  for (auto& column : columns_) {
    costs_.push_back(between(1, 100));
    upper_.push_back(between(5, 50));
    // Braces evaluate from left to right, so the row is drawn before the value. The same row can
    // be drawn twice for one column.
    for (int k = 0; k < kPerColumn; ++k) column.push_back({between(0, kRows - 1), between(1, 50)});
  }
  for (int i = 0; i < kRows; ++i) rightHandSides_.push_back(between(10, 1000));
}

std::string LargeLinearProgram::mps() const {
  std::ostringstream text;
  text << "NAME LARGE\nROWS\n N COST\n";
  for (int i = 0; i < kRows; ++i) text << " G R" << i << '\n';
  text << "COLUMNS\n";
  for (int j = 0; j < kColumns; ++j) {
    text << "    X" << j << " COST " << costs_[j] << '\n';
    // A row met twice in a column has the two entries summed.
    std::vector<std::pair<int, int>> entries;
    for (const Entry& entry : columns_[j]) entries.emplace_back(entry.row, entry.value);
    // Sorting puts the entries of one row next to each other, as the loop below needs to merge
    // them.
    std::sort(entries.begin(), entries.end());
    for (std::size_t k = 0; k < entries.size(); ++k) {
      int value = entries[k].second;
      // Moves k past the entries it adds: (3, 10), (3, 5), (7, 2) become 15 in row 3 and 2 in row
      // 7.
      while (k + 1 < entries.size() && entries[k + 1].first == entries[k].first) {
        value += entries[++k].second;
      }
      text << "    X" << j << " R" << entries[k].first << ' ' << value << '\n';
    }
  }
  text << "RHS\n";
  for (int i = 0; i < kRows; ++i) text << "    RHS R" << i << ' ' << rightHandSides_[i] << '\n';
  text << "BOUNDS\n";
  for (int j = 0; j < kColumns; ++j) text << " UP BND X" << j << ' ' << upper_[j] << '\n';
  text << "ENDATA\n";
  return text.str();
}

bool LargeLinearProgram::feasible(const std::vector<double>& values) const {
  if (values.size() != kColumns) return false;
  std::vector<double> activities(kRows);
  for (int j = 0; j < kColumns; ++j) {
    if (values[j] < -kTolerance || values[j] > upper_[j] + kTolerance) return false;
    // Repeated entries are added one by one, which amounts to the merged coefficient that mps()
    // writes.
    for (const Entry& entry : columns_[j]) activities[entry.row] += entry.value * values[j];
  }
  for (int i = 0; i < kRows; ++i) {
    // Right-hand sides are between 10 and 1000, so the scale is positive; at 1000 a row may fall
    // short by about 0.001.
    if (activities[i] < rightHandSides_[i] - kTolerance * (1 + rightHandSides_[i])) return false;
  }
  return true;
}

std::string LargeQuadraticProgram::qvil() const {
  std::ostringstream text;
  text << R"(<qvil xmlns="urn:quorvane:qv"><instanceData><variables numberOfVariables=")"
       << kColumns << "\">";
  for (int j = 0; j < kColumns; ++j) text << R"(<var lb="-10" ub="10"/>)";
  text << R"(</variables><objectives numberOfObjectives="1"><obj maxOrMin="min" numberOfObjCoef=")"
       << kColumns << "\">";
  // The linear costs repeat from -3 to 3.
  for (int j = 0; j < kColumns; ++j) text << "<coef idx=\"" << j << "\">" << j % 7 - 3 << "</coef>";
  text << R"(</obj></objectives><constraints numberOfConstraints="1"><con lb="1"/></constraints>)";
  QViLRows rows;
  for (int j = 0; j < kColumns; ++j) rows.add(j, 1);
  rows.endRow();
  text << rows.xml() << R"(<quadraticCoefficients numberOfQuadraticTerms=")" << 2 * kColumns
       << "\">";
  for (int j = 0; j < kColumns; ++j) {
    // Each variable gets its square and half its product with the next, the last being paired with
    // the first. In the Hessian, 2 on the diagonal outweighs the two entries of 0.5 beside it,
    // which keeps the problem convex.
    text << R"(<qTerm idx="-1" idxOne=")" << j << R"(" idxTwo=")" << j << R"(" coef="1"/>)"
         << R"(<qTerm idx="-1" idxOne=")" << j << R"(" idxTwo=")" << (j + 1) % kColumns
         << R"(" coef="0.5"/>)";
  }
  text << "</quadraticCoefficients></instanceData></qvil>";
  return text.str();
}

bool LargeQuadraticProgram::feasible(const std::vector<double>& values) {
  if (values.size() != kColumns) return false;
  double sum = 0;
  for (const double value : values) {
    // The bounds are symmetric, so one test of the magnitude covers both.
    if (std::abs(value) > 10 + kTolerance) return false;
    sum += value;
  }
  return sum >= 1 - kTolerance;
}

}  // namespace qv::test
