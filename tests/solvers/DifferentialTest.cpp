#include <cstdlib>
#include <random>
#include <stdexcept>

#include "common/Numbers.h"
#include "solvers/ExactSolver.h"
#include "solvers/Problems.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

// Seeded random small linear and integer programs, judged against their exact answers: status,
// objective, the point, prices, reduced costs and basis, through every linear solver, Bonmin and
// Couenne.

namespace qv::test {
namespace {

constexpr double kInf = QVDBL_MAX;

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  /// Free, fixed, one-sided, two-sided and crossed columns, some empty, some with a small cost
  /// that makes a ray hard to tell; equality, ranged, one-sided, free and empty rows, some with a
  /// constant, some badly scaled (a tiny coefficient beside whole ones, or the whole row and its
  /// bounds times 1e8), and rows stated twice, negated or doubled; either sense. With
  /// `integers`, some columns are integers, free ones among them.
  Numbers problem(bool integers) {
    Numbers problem;
    problem.maximize = pick(0, 1) == 1;
    const int n = pick(1, 4);
    const int m = pick(0, 4);
    for (int j = 0; j < n; ++j) {
      Numbers::Column column;
      const int kind = pick(0, 19);
      const double a = pick(-4, 4);
      const double b = pick(-4, 4);
      if (kind < 2) {
        column.lower = -kInf;
      } else if (kind < 4) {
        column.lower = column.upper = a;
      } else if (kind < 9) {
        column.lower = a;
      } else if (kind < 11) {
        column.lower = -kInf;
        column.upper = a;
      } else if (kind < 12) {
        column.lower = std::max(a, b) + 1;
        column.upper = std::min(a, b);
      } else {
        column.lower = std::min(a, b);
        column.upper = std::max(a, b);
      }
      column.cost = pick(0, 4) == 0 ? 0 : pick(-3, 3);
      constexpr double kSmallCosts[] = {1e-6, -1e-6, 3e-6, -3e-6};
      if (pick(0, 9) == 0) column.cost = kSmallCosts[pick(0, 3)];
      if (integers && (j == 0 || pick(0, 1) == 1)) column.type = 'I';
      problem.columns.push_back(column);
    }
    std::vector<bool> emptyColumn(n);
    for (int j = 0; j < n; ++j) emptyColumn[j] = pick(0, 9) == 0;
    for (int i = 0; i < m; ++i) {
      Numbers::Row row;
      const int kind = pick(0, 9);
      const double a = pick(-6, 6);
      const double b = pick(-6, 6);
      if (kind < 2) {
        row.lower = row.upper = a;
      } else if (kind < 4) {
        row.lower = a;
      } else if (kind < 6) {
        row.upper = a;
      } else if (kind < 8) {
        row.lower = std::min(a, b);
        row.upper = std::max(a, b) + 1;
      }
      const bool empty = pick(0, 9) == 0;
      for (int j = 0; j < n; ++j) {
        const bool zero = empty || emptyColumn[j] || pick(0, 9) < 4;
        row.coefficients.push_back(zero ? 0 : pick(-3, 3));
      }
      if (pick(0, 9) == 0) row.coefficients[pick(0, n - 1)] *= 1e-7;
      if (pick(0, 14) == 0) scale(row, 1e8);
      if (pick(0, 4) == 0) row.constant = pick(-3, 3);
      problem.rows.push_back(row);
    }
    // A row stated again, negated or doubled, on which presolves and Ipopt have stumbled.
    if (m > 0 && pick(0, 2) == 0) problem.rows.push_back(multiple(problem.rows[pick(0, m - 1)]));
    return problem;
  }

 private:
  /// The row times -2, -1, 1 or 2.
  Numbers::Row multiple(const Numbers::Row& row) {
    constexpr double kFactors[] = {-2, -1, 1, 2};
    const double factor = kFactors[pick(0, 3)];
    // A bound times the factor; an infinite one, which changes sides with a negative factor,
    // stays infinite.
    const auto times = [&](double bound, double infinite) {
      return std::abs(bound) < kInf ? factor * bound : infinite;
    };
    Numbers::Row copy;
    copy.lower = times(factor > 0 ? row.lower : row.upper, -kInf);
    copy.upper = times(factor > 0 ? row.upper : row.lower, kInf);
    for (const double a : row.coefficients) copy.coefficients.push_back(factor * a);
    return copy;
  }

  /// The row and its finite bounds times the factor.
  static void scale(Numbers::Row& row, double factor) {
    for (double& a : row.coefficients) a *= factor;
    if (std::abs(row.lower) < kInf) row.lower *= factor;
    if (std::abs(row.upper) < kInf) row.upper *= factor;
  }

  int pick(int least, int greatest) {
    return std::uniform_int_distribution<int>(least, greatest)(random_);
  }

  std::mt19937 random_;
};

struct Tolerances {
  double objective;
  double feasibility;
};

bool finite(double bound) { return std::abs(bound) < kInf; }

/// Prices and reduced costs that prove the point optimal: the reduced costs are the costs less
/// the priced rows, and each sign fits the bound that the value or activity is at, in the sense
/// of the objective.
void expectOptimalDuals(const Numbers& problem, const Reported& solution) {
  double largestCost = 0;
  for (const Numbers::Column& column : problem.columns) {
    largestCost = std::max(largestCost, std::abs(column.cost));
  }
  // The libraries' tolerance, relative to the costs.
  const double tolerance = 1e-6 * (1 + largestCost);
  const std::size_t n = problem.columns.size();
  ASSERT_EQ(solution.duals.size(), problem.rows.size());
  ASSERT_EQ(solution.reducedCosts.size(), n);
  const double sense = problem.maximize ? -1 : 1;
  const auto expectSign = [&](double rate, double value, double lower, double upper,
                              const std::string& what) {
    if (value > lower + tolerance * std::max(1.0, std::abs(lower))) {
      EXPECT_LE(sense * rate, tolerance) << what;
    }
    if (value < upper - tolerance * std::max(1.0, std::abs(upper))) {
      EXPECT_GE(sense * rate, -tolerance) << what;
    }
  };
  for (std::size_t j = 0; j < n; ++j) {
    double priced = problem.columns[j].cost;
    for (std::size_t i = 0; i < problem.rows.size(); ++i) {
      priced -= problem.rows[i].coefficients[j] * solution.duals[i];
    }
    EXPECT_NEAR(solution.reducedCosts[j], priced, tolerance) << "reduced cost " << j;
    expectSign(solution.reducedCosts[j], solution.values[j], problem.columns[j].lower,
               problem.columns[j].upper, "reduced cost " + std::to_string(j));
  }
  for (std::size_t i = 0; i < problem.rows.size(); ++i) {
    const Numbers::Row& row = problem.rows[i];
    expectSign(solution.duals[i], activity(row, solution.values), row.lower, row.upper,
               "price " + std::to_string(i));
  }
}

/// A basis of as many members as rows, whose every state says where the value or activity is,
/// within the program's tolerance: Clp's postsolve can leave a column that it calls nonbasic a
/// few tenths of a millionth off its bound.
void expectBasis(const Numbers& problem, const Reported& solution, const XmlDocument& document) {
  constexpr double kTolerance = 1e-6;
  const auto check = [&](const std::string& object, std::size_t count, auto valueOf, auto lowerOf,
                         auto upperOf) {
    std::vector<int> seen(count);
    int basic = 0;
    for (const std::string state : {"basic", "atLower", "atUpper", "isFree", "superbasic"}) {
      std::string list = "//" + object;
      list += "/basisStatus/" + state;
      for (const int k : listed(document, list)) {
        if (k < 0 || k >= static_cast<int>(count)) {
          ADD_FAILURE() << object << " " << k << " is no index";
          continue;
        }
        ++seen[k];
        const double value = valueOf(k);
        const double lower = lowerOf(k);
        const double upper = upperOf(k);
        std::string what = object;
        what += " " + std::to_string(k) + " " + state;
        if (state == "basic") ++basic;
        if (state == "atLower") {
          EXPECT_NEAR(value, lower, kTolerance * std::max(1.0, std::abs(lower))) << what;
        }
        if (state == "atUpper") {
          EXPECT_NEAR(value, upper, kTolerance * std::max(1.0, std::abs(upper))) << what;
        }
        if (state == "isFree") {
          EXPECT_TRUE(!finite(lower) && !finite(upper)) << what;
        }
        if (state == "superbasic") {
          EXPECT_TRUE(value > lower + kTolerance && value < upper - kTolerance) << what;
        }
      }
    }
    EXPECT_THAT(seen, testing::Each(1)) << object;
    return basic;
  };
  const int basicColumns = check(
      "variables", problem.columns.size(), [&](int j) { return solution.values[j]; },
      [&](int j) { return problem.columns[j].lower; },
      [&](int j) { return problem.columns[j].upper; });
  const int basicRows = check(
      "constraints", problem.rows.size(),
      [&](int i) { return activity(problem.rows[i], solution.values); },
      [&](int i) { return problem.rows[i].lower; }, [&](int i) { return problem.rows[i].upper; });
  EXPECT_EQ(basicColumns + basicRows, static_cast<int>(problem.rows.size()));
}

bool hasEntries(const Numbers& problem) {
  for (const Numbers::Row& row : problem.rows) {
    for (const double a : row.coefficients) {
      if (a != 0) return true;
    }
  }
  return false;
}

bool hasFiniteBounds(const Numbers& problem) {
  return std::ranges::all_of(problem.columns, [](const Numbers::Column& column) {
    return finite(column.lower) && finite(column.upper);
  });
}

bool hasTooFewDegreesOfFreedom(const Numbers& problem) {
  const auto fixed = [](const Numbers::Column& column) { return column.lower == column.upper; };
  const auto equality = [](const Numbers::Row& row) {
    return row.lower == row.upper &&
           std::ranges::any_of(row.coefficients, [](double a) { return a != 0; });
  };
  return std::ranges::count_if(problem.rows, equality) >
         static_cast<long>(problem.columns.size()) - std::ranges::count_if(problem.columns, fixed);
}

/// Judges one solver's result against the exact answer.
/// Whether a row has coefficients of sizes 1e-7 or 1e8 apart, as the generator makes some.
bool isBadlyScaled(const Numbers& problem) {
  return std::ranges::any_of(problem.rows, [](const Numbers::Row& row) {
    return std::ranges::any_of(row.coefficients, [](double a) {
      return a != 0 && (std::abs(a) < 1e-3 || std::abs(a) > 1e3);
    });
  });
}

/// Whether to judge the solver: all, or those that QV_DIFFERENTIAL_SOLVERS names.
bool judging(const std::string& solver) {
  const char* only = std::getenv("QV_DIFFERENTIAL_SOLVERS");
  return !only || std::string(only).find(solver) != std::string::npos;
}

/// How often Ipopt and Bonmin say "other", claiming nothing, where the answer is known.
struct Unproved {
  int runs = 0;
  int others = 0;

  void count(const std::string& solver, const std::string& type) {
    if (solver != "ipopt" && solver != "bonmin") return;
    ++runs;
    others += type == "other" ? 1 : 0;
  }
  /// Their checks must not take the place of the answers.
  void expectRare() const { EXPECT_LE(others * 50, runs) << others << " of " << runs; }
};

/// Judges one solver's result against the exact answer.
void judge(const std::string& solver, const Numbers& problem, const ExactAnswer& exact,
           bool integers, Unproved& unproved) {
  const std::string document = solve(solver, qvil(problem));
  const Reported solution = reported(document);
  unproved.count(solver, solution.type);
  if (solver == "symphony" && !hasEntries(problem)) {
    EXPECT_EQ(solution.generalMessage,
              "Varnex solver: symphony needs a positive number of constraints");
    return;
  }
  // Vol takes a column without a finite bound only where no row holds it, which is then fixed.
  if (solver == "vol" && solution.generalStatus == "error") {
    EXPECT_FALSE(hasFiniteBounds(problem));
    EXPECT_THAT(solution.generalMessage, testing::StartsWith("Vol needs finite bounds"));
    return;
  }
  const bool bonmin = solver == "bonmin";
  const bool couenne = solver == "couenne";
  const bool ipopt = solver == "ipopt";
  const bool vol = solver == "vol";
  // Ipopt gives up where equalities that contradict each other outnumber the variables that are
  // not fixed; those that agree it leaves out.
  const std::string failure = bonmin ? "Ipopt has failed to solve a problem"
                                     : "Ipopt FAILED TO SOLVE THE PROBLEM: its equality rows "
                                       "outnumber the variables that are not fixed";
  if ((bonmin || ipopt) && solution.generalMessage == failure &&
      exact.verdict == Verdict::infeasible && hasTooFewDegreesOfFreedom(problem)) {
    return;
  }
  ASSERT_EQ(solution.generalStatus, "normal") << solution.generalMessage;
  // Ipopt, on which Bonmin stands, loses its way in a badly scaled row and says so in an error,
  // which claims nothing; Bonmin's verdicts are errors too, and are judged. In such a row a miss
  // within the tolerance can make an integer program feasible that is not, or leave the
  // libraries' own tolerances short of a proof: "other" claims nothing either.
  if (bonmin && solution.type == "error" && !solution.description.starts_with("The problem is") &&
      isBadlyScaled(problem)) {
    return;
  }
  if (solution.type == "other" && isBadlyScaled(problem)) return;
  // Such a miss can make a problem feasible that is not: Couenne's optimum of one must meet the
  // rows within the tolerance, and its unbounded relaxation claims nothing.
  if (couenne && isBadlyScaled(problem) && exact.verdict == Verdict::infeasible &&
      solution.type != "infeasible") {
    if (solution.type == "optimal") {
      expectFeasible(problem, solution.values, 1e-6);
    } else {
      EXPECT_THAT(solution.description, testing::StartsWith("CONTINUOUS_UNBOUNDED"));
    }
    return;
  }
  // Couenne calls some problems infeasible whose points it has met; the point comes as "other".
  if (couenne && solution.type == "other" &&
      solution.description.starts_with("OTHER[COUENNE]: Couenne called the problem infeasible")) {
    EXPECT_NE(exact.verdict, Verdict::infeasible);
    expectFeasible(problem, solution.values, 1e-6);
    return;
  }
  // Vol tells only an optimum that it has met and infeasibility that its bound proves, and Ipopt
  // and Bonmin say "other" where they cannot show their claim.
  if ((vol || ipopt || bonmin) && solution.type == "other") return;
  // Bonmin's way to say that it does not know.
  if (bonmin && integers && solution.description.starts_with("CONTINUOUS_UNBOUNDED")) return;
  switch (exact.verdict) {
    case Verdict::optimal:
      EXPECT_EQ(solution.type, bonmin || ipopt ? "locallyOptimal" : "optimal")
          << solution.description;
      break;
    case Verdict::infeasible:
      if (isBadlyScaled(problem) &&
          (solution.type == "optimal" || solution.type == "locallyOptimal")) {
        // Rows of 1e8 that contradict each other or a bound by less than the tolerance,
        // relative to their size, have points within it.
        expectFeasible(problem, solution.values, 1e-6);
      } else if (bonmin) {
        EXPECT_THAT(solution.description, testing::HasSubstr("nfeasible"));
      } else {
        EXPECT_EQ(solution.type, "infeasible") << solution.description;
      }
      return;
    case Verdict::unbounded:
      if (bonmin) {
        EXPECT_THAT(solution.description, testing::HasSubstr("nbounded"));
      } else if (couenne) {
        // Couenne proves no unbounded problem: it says what it knows, an unbounded relaxation or
        // a point, and claims neither an optimum nor infeasibility.
        EXPECT_NE(solution.type, "optimal") << solution.description;
        EXPECT_NE(solution.type, "infeasible") << solution.description;
      } else {
        EXPECT_EQ(solution.type, "unbounded") << solution.description;
      }
      return;
  }
  if (solution.type != "optimal" && solution.type != "locallyOptimal") return;
  const Tolerances tolerances = vol               ? Tolerances{0.05, 0.05}
                                : bonmin || ipopt ? Tolerances{1e-5, 1e-5}
                                                  : Tolerances{1e-6, 1e-6};
  const double optimum = exact.objective.toDouble();
  const double near = tolerances.objective * (1 + std::abs(optimum));
  if (isBadlyScaled(problem)) {
    // A miss of a row with coefficients of 1e8 that is within the tolerance, relative to its
    // size, moves the optimum of the rest: the point may be better, never worse.
    EXPECT_LE((problem.maximize ? -1 : 1) * (solution.objective - optimum), near);
  } else {
    EXPECT_NEAR(solution.objective, optimum, near);
  }
  expectFeasible(problem, solution.values, tolerances.feasibility);
  if (integers || bonmin || couenne || ipopt || vol || solver == "symphony") return;
  // DyLP, which has no second run, prices a badly scaled row only within its own tolerance: it
  // left a cost of 3e-6 unpriced on a column that a row of 3e8 holds, where the price is 1e-14.
  if (solver == "dylp" && isBadlyScaled(problem)) return;
  expectOptimalDuals(problem, solution);
  if (solver == "dylp") return;
  expectBasis(problem, solution, XmlDocument(document));
}

/// The exact answer, where the exact solver decides it within its digits.
std::optional<ExactAnswer> exactAnswer(const Numbers& problem, bool integers) {
  try {
    return integers ? solveIntegersExactly(problem, 6) : solveExactly(problem);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

/// Judges the continuous programs, or the integer ones, of a seeded sequence that alternates
/// them, by `solvers`; each half is a test of its own, as each takes minutes under the sanitizers.
/// A run of many programs, on another seed, goes by QV_DIFFERENTIAL_PROGRAMS and
/// QV_DIFFERENTIAL_SEED.
void judgeRandomPrograms(bool integers, const std::vector<std::string>& solvers) {
  Generator generator(fromEnvironment("QV_DIFFERENTIAL_SEED", 20261229));
  const int programs = fromEnvironment("QV_DIFFERENTIAL_PROGRAMS", 300);
  int undecided = 0;
  Unproved unproved;
  for (int k = 0; k < programs; ++k) {
    const Numbers problem = generator.problem(k % 2 == 1);
    if ((k % 2 == 1) != integers) continue;
    const std::optional<ExactAnswer> exact = exactAnswer(problem, integers);
    if (!exact) {
      ++undecided;
      continue;
    }
    for (const std::string& solver : solvers) {
      if (!judging(solver)) continue;
      SCOPED_TRACE("program " + std::to_string(k) + " by " + solver + "\n" + qvil(problem));
      judge(solver, problem, *exact, integers, unproved);
    }
  }
  // The enumeration decides most integer programs.
  EXPECT_LT(undecided, programs / 10);
  unproved.expectRare();
}

TEST(Differential, RandomLinearProgramsGetTheirExactAnswers) {
  judgeRandomPrograms(false, {"clp", "cbc", "dylp", "symphony", "vol", "bonmin", "ipopt"});
}

TEST(Differential, RandomIntegerProgramsGetTheirExactAnswers) {
  judgeRandomPrograms(true, {"cbc", "symphony", "bonmin"});
}

// Couenne's searches take the longest, so its judgement is a test of its own.
TEST(Differential, RandomLinearProgramsGetTheirExactAnswersFromCouenne) {
  judgeRandomPrograms(false, {"couenne"});
}

TEST(Differential, RandomIntegerProgramsGetTheirExactAnswersFromCouenne) {
  judgeRandomPrograms(true, {"couenne"});
}

}  // namespace
}  // namespace qv::test
