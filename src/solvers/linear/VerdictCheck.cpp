#include "solvers/linear/VerdictCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

#include "common/Model.h"
#include "solvers/Feasibility.h"
#include "solvers/linear/ClpReading.h"

namespace qv {
namespace {

/// The libraries' usual tolerance of prices, here relative to the size of the terms it measures.
constexpr double kDualTolerance = 1e-6;

/// The relaxation of a problem, loaded into Clp with its conservative settings.
std::unique_ptr<OsiClpSolverInterface> relaxationOf(const LinearProblem& problem) {
  auto relaxation = std::make_unique<OsiClpSolverInterface>();
  relaxation->messageHandler()->setLogLevel(0);
  relaxation->loadProblem(problem.packedMatrix, problem.columnLower.data(),
                          problem.columnUpper.data(), problem.objective.data(),
                          problem.rowLower.data(), problem.rowUpper.data());
  relaxation->setObjSense(problem.sense);
  useConservativeSettings(*relaxation);
  // Clp's own tolerance of a rate, 1e-7, would leave a cost of a few millionths unused.
  relaxation->setDblParam(OsiDualTolerance, 1e-9);
  return relaxation;
}

/// Whether d is a direction in which every point of the continuous relaxation stays in it, as it
/// keeps the finite bounds of the columns and rows, and the objective improves. Each row's change
/// is summed in extended precision and may miss its sign only by the rounding of a ray that a
/// library computed.
bool isImprovingRay(const LinearProblem& problem, std::span<const double> d) {
  double longest = 0;
  for (const double step : d) longest = std::max(longest, std::abs(step));
  if (!(longest > 0) || !std::isfinite(longest)) return false;
  // Measured in steps of which the longest is 1.
  std::vector<double> step(d.begin(), d.end());
  for (double& value : step) value /= longest;
  constexpr double kRayTolerance = 1e-9;
  for (int j = 0; j < problem.columnCount(); ++j) {
    if (LinearProblem::isBound(problem.columnLower[j]) && step[j] < -kRayTolerance) return false;
    if (LinearProblem::isBound(problem.columnUpper[j]) && step[j] > kRayTolerance) return false;
  }
  std::vector<long double> change(problem.rowCount());
  std::vector<double> terms(problem.rowCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    change[row] += static_cast<long double>(coefficient) * step[column];
    terms[row] += std::abs(coefficient * step[column]);
  });
  for (int i = 0; i < problem.rowCount(); ++i) {
    const double tolerance = kRayTolerance * terms[i];
    if (LinearProblem::isBound(problem.rowLower[i]) && change[i] < -tolerance) return false;
    if (LinearProblem::isBound(problem.rowUpper[i]) && change[i] > tolerance) return false;
  }
  long double gain = 0;
  double size = 0;
  for (int j = 0; j < problem.columnCount(); ++j) {
    gain += static_cast<long double>(problem.sense * problem.objective[j]) * step[j];
    size += std::abs(problem.objective[j] * step[j]);
  }
  // However small the costs, a gain beyond the rounding of its terms improves without end.
  return size > 0 && gain < -kRayTolerance * size;
}

/// A ray with each row that it misses by a little mended, where a column that may move that way
/// makes up the miss at the least cost: a ray (1, 0) of -1e-7 x0 - 1e8 x1 >= 1e8 becomes
/// (1, -1e-15). Libraries round such components to 0 within their tolerance.
std::vector<double> mendedRay(const LinearProblem& problem, std::span<const double> d) {
  std::vector<double> ray(d.begin(), d.end());
  struct Entry {
    int column;
    double coefficient;
  };
  std::vector<std::vector<Entry>> rows(problem.rowCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    rows[row].push_back({column, coefficient});
  });
  const auto mayMove = [&](int j, double step) {
    const double moved = ray[j] + step;
    return (!LinearProblem::isBound(problem.columnLower[j]) || moved >= 0) &&
           (!LinearProblem::isBound(problem.columnUpper[j]) || moved <= 0);
  };
  // Twice over, as a row mended can upset one before it.
  for (int pass = 0; pass < 2 * problem.rowCount(); ++pass) {
    const int i = pass % problem.rowCount();
    long double change = 0;
    for (const Entry& entry : rows[i]) {
      change += static_cast<long double>(entry.coefficient) * ray[entry.column];
    }
    const bool belowLower = LinearProblem::isBound(problem.rowLower[i]) && change < 0;
    const bool aboveUpper = LinearProblem::isBound(problem.rowUpper[i]) && change > 0;
    if (!belowLower && !aboveUpper) continue;
    // The column whose move costs least, of the objective in the sense of a minimization.
    const Entry* best = nullptr;
    double bestCost = 0;
    for (const Entry& entry : rows[i]) {
      const auto step = static_cast<double>(-change / entry.coefficient);
      const double cost = problem.sense * problem.objective[entry.column] * step;
      if (mayMove(entry.column, step) && (!best || cost < bestCost)) {
        best = &entry;
        bestCost = cost;
      }
    }
    if (best) ray[best->column] += static_cast<double>(-change / best->coefficient);
  }
  return ray;
}

/// A column whose reduced cost, in the sense of a minimization, pulls it toward an infinite bound,
/// however little: within the tolerance it passes for optimal, and along with the rows it can
/// make a ray of small cost. It moves that way, up or down.
struct Suspect {
  int column;
  double direction;
};

std::vector<Suspect> suspectColumns(const LinearProblem& problem, const LinearSolution& solution) {
  // Beyond the rounding of a basic column's 0, and only so many, each a solve's worth of work.
  constexpr double kRounding = 1e-12;
  constexpr std::size_t kMostSuspects = 20;
  std::vector<Suspect> suspects;
  for (int j = 0; j < problem.columnCount() && suspects.size() < kMostSuspects; ++j) {
    const double rate = problem.sense * solution.reducedCosts[j];
    if (std::abs(rate) <= kRounding * (1 + std::abs(problem.objective[j]))) continue;
    if ((rate < 0 && !LinearProblem::isBound(problem.columnUpper[j])) ||
        (rate > 0 && !LinearProblem::isBound(problem.columnLower[j]))) {
      suspects.push_back({j, rate < 0 ? 1.0 : -1.0});
    }
  }
  return suspects;
}

/// Whether a column whose rate, small enough to pass for 0, pulls it to an infinite bound makes
/// a ray, with the rows that it moves mended by others.
bool hasMendedRay(const LinearProblem& problem, std::span<const Suspect> suspects) {
  for (const Suspect& suspect : suspects) {
    std::vector<double> step(problem.columnCount());
    step[suspect.column] = suspect.direction;
    if (isImprovingRay(problem, mendedRay(problem, step))) return true;
  }
  return false;
}

/// Whether a direction, as it stands or with its rows mended, is an improving ray: the way to a
/// point far out that a library called optimal, or from an optimum to it.
bool isRayAlong(const LinearProblem& problem, std::span<const double> d) {
  return isImprovingRay(problem, d) || isImprovingRay(problem, mendedRay(problem, d));
}

/// Whether the continuous relaxation of a problem has an improving ray, confirmed by this check:
/// a column alone, one of the suspects (suspectColumns) with its rows mended, or Clp's ray from
/// its primal simplex without presolve, or where Clp calls the relaxation optimal, one of the
/// suspects of its optimum. Only a column without a bound on one side can make a ray, so a
/// problem whose columns are all boxed takes no solve.
bool hasImprovingRayAmong(const LinearProblem& problem, std::span<const Suspect> suspects) {
  bool open = false;
  for (int j = 0; j < problem.columnCount(); ++j) {
    open = open || !LinearProblem::isBound(problem.columnLower[j]) ||
           !LinearProblem::isBound(problem.columnUpper[j]);
  }
  if (!open) return false;
  // A column that its cost pulls to an infinite bound, in a way that each of its rows allows, is
  // a ray by itself. Clp can miss one of small cost, or tell of it without a ray.
  std::vector<bool> blocked(problem.columnCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    const double direction = -problem.sense * problem.objective[column] * coefficient;
    blocked[column] = blocked[column] ||
                      (direction < 0 && LinearProblem::isBound(problem.rowLower[row])) ||
                      (direction > 0 && LinearProblem::isBound(problem.rowUpper[row]));
  });
  // A column that its cost pulls so, and whose rows others mend, is a suspect too.
  std::vector<Suspect> pulled;
  for (int j = 0; j < problem.columnCount(); ++j) {
    const double cost = problem.sense * problem.objective[j];
    if (cost == 0 ||
        LinearProblem::isBound(cost < 0 ? problem.columnUpper[j] : problem.columnLower[j])) {
      continue;
    }
    if (!blocked[j]) return true;
    constexpr std::size_t kMostPulled = 20;
    if (pulled.size() < kMostPulled) pulled.push_back({j, cost < 0 ? 1.0 : -1.0});
  }
  if (hasMendedRay(problem, suspects) || hasMendedRay(problem, pulled)) return true;
  const std::unique_ptr<OsiClpSolverInterface> relaxation = relaxationOf(problem);
  relaxation->initialSolve();
  if (relaxation->isProvenOptimal()) {
    // Clp calls an optimum what a rate of a few millionths leaves unbounded.
    LinearSolution optimum;
    optimum.reducedCosts.assign(relaxation->getReducedCost(),
                                relaxation->getReducedCost() + problem.columnCount());
    return hasMendedRay(problem, suspectColumns(problem, optimum));
  }
  if (!relaxation->isProvenDualInfeasible()) return false;
  const std::vector<double*> rays = relaxation->getPrimalRays(1);
  bool found = false;
  for (double* ray : rays) {
    if (ray && !found) {
      found = isImprovingRay(problem, {ray, ray + problem.columnCount()}) ||
              isImprovingRay(problem, mendedRay(problem, {ray, ray + problem.columnCount()}));
    }
    delete[] ray;
  }
  return found;
}

}  // namespace

bool hasImprovingRay(const LinearProblem& problem) { return hasImprovingRayAmong(problem, {}); }

namespace {

/// Whether row multipliers y prove the continuous relaxation infeasible: every point of the
/// column bounds gives the rows' combination y'A x at most some value, and every activity within
/// the row bounds gives y'A x at least a greater one. Sums are taken in extended precision, and a
/// combined coefficient that is only the rounding of its terms counts as 0.
bool isFarkasCertificate(const LinearProblem& problem, std::span<const double> y) {
  double largest = 0;
  for (const double multiplier : y) largest = std::max(largest, std::abs(multiplier));
  if (!(largest > 0) || !std::isfinite(largest)) return false;
  constexpr double kNegligible = 1e-12;
  std::vector<double> multipliers(y.begin(), y.end());
  for (double& multiplier : multipliers) {
    multiplier = std::abs(multiplier) <= kNegligible * largest ? 0 : multiplier / largest;
  }
  std::vector<long double> combined(problem.columnCount());
  std::vector<double> terms(problem.columnCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    combined[column] += static_cast<long double>(coefficient) * multipliers[row];
    terms[column] += std::abs(coefficient * multipliers[row]);
  });
  // The least that the rows allow y'Ax, and the most that the columns allow it.
  long double least = 0;
  long double most = 0;
  double size = 0;
  for (int i = 0; i < problem.rowCount(); ++i) {
    const double multiplier = multipliers[i];
    if (multiplier == 0) continue;
    const double bound = multiplier > 0 ? problem.rowLower[i] : problem.rowUpper[i];
    if (!LinearProblem::isBound(bound)) return false;
    least += static_cast<long double>(multiplier) * bound;
    size += std::abs(multiplier * bound);
  }
  for (int j = 0; j < problem.columnCount(); ++j) {
    const long double rate = std::abs(combined[j]) <= kNegligible * terms[j] ? 0 : combined[j];
    if (rate == 0) continue;
    const double bound = rate > 0 ? problem.columnUpper[j] : problem.columnLower[j];
    if (!LinearProblem::isBound(bound)) return false;
    most += rate * bound;
    size += std::abs(static_cast<double>(rate) * bound);
  }
  return least - most > kNegligible * (1 + size);
}

/// Whether the bounds alone leave no point: a column's or a row's cross, or a row without entries
/// excludes 0, its only activity.
bool isInfeasibleByItsBounds(const LinearProblem& problem) {
  const auto crossed = [](double lower, double upper) {
    return LinearProblem::isBound(lower) && LinearProblem::isBound(upper) &&
           !isWithin(lower, lower, upper) && !isWithin(upper, lower, upper);
  };
  for (int j = 0; j < problem.columnCount(); ++j) {
    if (crossed(problem.columnLower[j], problem.columnUpper[j])) return true;
  }
  std::vector<bool> entered(problem.rowCount());
  forEachEntry(problem.packedMatrix,
               [&](int row, int /*column*/, double /*a*/) { entered[row] = true; });
  for (int i = 0; i < problem.rowCount(); ++i) {
    if (crossed(problem.rowLower[i], problem.rowUpper[i])) return true;
    if (!entered[i] && !isWithin(0, problem.rowLower[i], problem.rowUpper[i])) return true;
  }
  // A row whose activity over the columns' bounds cannot reach one of its bounds, the
  // certificate of the row alone: the least and the most activity, each infinite where a term
  // has no bound that way, which is counted rather than summed.
  std::vector<long double> least(problem.rowCount());
  std::vector<long double> most(problem.rowCount());
  std::vector<int> unboundedBelow(problem.rowCount());
  std::vector<int> unboundedAbove(problem.rowCount());
  std::vector<double> size(problem.rowCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    const double lower = problem.columnLower[column];
    const double upper = problem.columnUpper[column];
    const double low = coefficient > 0 ? lower : upper;
    const double high = coefficient > 0 ? upper : lower;
    if (LinearProblem::isBound(low)) {
      least[row] += coefficient * static_cast<long double>(low);
      size[row] += std::abs(coefficient * low);
    } else {
      ++unboundedBelow[row];
    }
    if (LinearProblem::isBound(high)) {
      most[row] += coefficient * static_cast<long double>(high);
      size[row] += std::abs(coefficient * high);
    } else {
      ++unboundedAbove[row];
    }
  });
  constexpr double kRounding = 1e-12;
  for (int i = 0; i < problem.rowCount(); ++i) {
    const double margin = kRounding * (1 + size[i]);
    if (unboundedAbove[i] == 0 && LinearProblem::isBound(problem.rowLower[i]) &&
        most[i] < problem.rowLower[i] - margin) {
      return true;
    }
    if (unboundedBelow[i] == 0 && LinearProblem::isBound(problem.rowUpper[i]) &&
        least[i] > problem.rowUpper[i] + margin) {
      return true;
    }
  }
  return false;
}

/// Whether y or -y is a certificate.
bool isCertificateEitherWay(const LinearProblem& problem, std::vector<double> y) {
  if (isFarkasCertificate(problem, y)) return true;
  for (double& multiplier : y) multiplier = -multiplier;
  return isFarkasCertificate(problem, y);
}

/// The prices of the rows at the least total infeasibility, which Clp finds with an elastic
/// column on each side of each row that has a bound. Where that least is above 0, they are a
/// Farkas certificate; a library's own ray is not always one.
std::vector<double> elasticPrices(const LinearProblem& problem) {
  LinearProblem elastic = problem;
  std::ranges::fill(elastic.objective, 0.0);
  elastic.sense = 1;
  elastic.integerColumns.clear();
  CoinPackedMatrix& matrix = elastic.packedMatrix;
  if (!matrix.isColOrdered()) matrix.reverseOrdering();
  for (int i = 0; i < problem.rowCount(); ++i) {
    if (problem.isFreeRow(i)) continue;
    for (const double sign : {1.0, -1.0}) {
      matrix.appendCol(1, &i, &sign);
      elastic.columnLower.push_back(0);
      elastic.columnUpper.push_back(QVDBL_MAX);
      elastic.objective.push_back(1);
    }
  }
  const std::unique_ptr<OsiClpSolverInterface> relaxation = relaxationOf(elastic);
  relaxation->initialSolve();
  if (!relaxation->isProvenOptimal() || !(relaxation->getObjValue() > 0)) return {};
  return {relaxation->getRowPrice(), relaxation->getRowPrice() + problem.rowCount()};
}

}  // namespace

bool hasFarkasCertificate(const LinearProblem& problem) {
  const std::unique_ptr<OsiClpSolverInterface> relaxation = relaxationOf(problem);
  relaxation->setHintParam(OsiDoDualInInitial, true, OsiHintDo);
  relaxation->initialSolve();
  if (!relaxation->isProvenPrimalInfeasible()) return false;
  const std::vector<double*> rays = relaxation->getDualRays(1, false);
  bool found = false;
  for (double* ray : rays) {
    if (ray && !found) found = isCertificateEitherWay(problem, {ray, ray + problem.rowCount()});
    delete[] ray;
  }
  if (found) return true;
  const std::vector<double> prices = elasticPrices(problem);
  return !prices.empty() && isCertificateEitherWay(problem, prices);
}

namespace {

/// Whether the prices of an optimum close the gap between the primal objective and the dual one
/// that they prove: each rate times the distance of its value or activity from the bound that its
/// sign points to (in the sense of a minimization, or 0 where that bound is infinite) adds to the
/// gap. A point far out along a ray of small cost, called optimal, leaves the whole objective.
bool closesGap(const LinearProblem& problem, const LinearSolution& solution) {
  const std::span<const double> x = solution.values;
  long double gap = 0;
  long double objective = 0;
  const auto add = [&](double rate, double value, double lower, double upper) {
    const double minimizing = problem.sense * rate;
    double bound = minimizing > 0 ? lower : upper;
    if (minimizing == 0 || !LinearProblem::isBound(bound)) bound = 0;
    gap += std::abs(static_cast<long double>(rate) * (static_cast<long double>(value) - bound));
  };
  for (int j = 0; j < problem.columnCount(); ++j) {
    add(solution.reducedCosts[j], x[j], problem.columnLower[j], problem.columnUpper[j]);
    objective += static_cast<long double>(problem.objective[j]) * x[j];
  }
  const std::vector<double> activity = problem.activities(x);
  for (int i = 0; i < problem.rowCount(); ++i) {
    add(solution.rowPrices[i], activity[i], problem.rowLower[i], problem.rowUpper[i]);
  }
  constexpr double kGapTolerance = 1e-6;
  return gap <= kGapTolerance * std::max(1.0L, std::abs(objective));
}

/// The objective at x, in the sense of a minimization.
long double minimizedAt(const LinearProblem& problem, std::span<const double> x) {
  long double objective = 0;
  for (int j = 0; j < problem.columnCount(); ++j) {
    objective += static_cast<long double>(problem.objective[j]) * x[j];
  }
  return problem.sense * objective;
}

/// The optimum of the continuous relaxation, in the sense of a minimization, where Clp proves it
/// with prices that this check confirms: by its primal simplex, or else its dual one, both
/// without presolve and scaling. Each can end a degenerate problem with prices of the other's
/// kind.
struct RelaxationOutcome {
  /// In the sense of a minimization.
  std::optional<long double> optimum;
  /// Whether a ray of small cost came to light instead.
  bool unbounded = false;
  /// Where Clp proved the optimum.
  std::vector<double> point = {};
};

RelaxationOutcome provedOptimum(const LinearProblem& problem) {
  for (const bool dual : {false, true}) {
    const std::unique_ptr<OsiClpSolverInterface> relaxation = relaxationOf(problem);
    if (dual) relaxation->setHintParam(OsiDoDualInInitial, true, OsiHintDo);
    relaxation->initialSolve();
    if (!relaxation->isProvenOptimal()) continue;
    LinearSolution optimum;
    optimum.values.assign(relaxation->getColSolution(),
                          relaxation->getColSolution() + problem.columnCount());
    optimum.rowPrices.assign(relaxation->getRowPrice(),
                             relaxation->getRowPrice() + problem.rowCount());
    optimum.reducedCosts = problem.reducedCosts(optimum.rowPrices);
    optimum.hasDuals = true;
    if (isFeasible(problem, optimum.values) && pricesProveOptimum(problem, optimum)) {
      const std::vector<Suspect> suspects = suspectColumns(problem, optimum);
      if (!suspects.empty() && hasImprovingRayAmong(problem, suspects)) return {std::nullopt, true};
      return {minimizedAt(problem, optimum.values), false, optimum.values};
    }
  }
  return {};
}

/// Whether a point that meets the problem reaches the proved optimum of the relaxation with the
/// integers fixed at the point (all of it, without integers): yes, no, or the problem is
/// unbounded, as that relaxation has a ray.
enum class Reach { reached, unproved, unbounded };

Reach reachOfProvedOptimum(const LinearProblem& problem, std::span<const double> x) {
  LinearProblem fixed = problem;
  for (const int j : problem.integerColumns) {
    fixed.columnLower[j] = fixed.columnUpper[j] = std::round(x[j]);
  }
  fixed.integerColumns.clear();
  const RelaxationOutcome outcome = provedOptimum(fixed);
  if (outcome.unbounded) return Reach::unbounded;
  if (!outcome.optimum) return Reach::unproved;
  const long double best = *outcome.optimum;
  constexpr double kObjectiveTolerance = 1e-6;
  if (minimizedAt(problem, x) > best + kObjectiveTolerance * std::max(1.0L, std::abs(best))) {
    return Reach::unproved;
  }
  // A point far beyond Clp's optimum that the tolerance lets pass lies along a ray from it.
  std::vector<double> away(x.begin(), x.end());
  for (int j = 0; j < fixed.columnCount(); ++j) away[j] -= outcome.point[j];
  return isRayAlong(fixed, away) ? Reach::unbounded : Reach::reached;
}

/// A point of the continuous relaxation, as Clp finds it without an objective, whatever its
/// integers' values.
std::optional<std::vector<double>> continuousPoint(const LinearProblem& problem) {
  LinearProblem withoutObjective = problem;
  std::ranges::fill(withoutObjective.objective, 0.0);
  const std::unique_ptr<OsiClpSolverInterface> relaxation = relaxationOf(withoutObjective);
  relaxation->initialSolve();
  if (!relaxation->isProvenOptimal()) return std::nullopt;
  return std::vector<double>(relaxation->getColSolution(),
                             relaxation->getColSolution() + problem.columnCount());
}

/// A point of the problem that Clp finds without an objective, of the continuous relaxation.
std::optional<std::vector<double>> relaxationPoint(const LinearProblem& problem) {
  std::optional<std::vector<double>> x = continuousPoint(problem);
  if (!x || !isFeasible(problem, *x)) return std::nullopt;
  return x;
}

/// A point of an integer program that Clp finds with the integers fixed at the nearest whole
/// values to a point of the relaxation, where that is one: a look for a point that a library's
/// search can miss, as Bonmin's did where the continuous part is badly scaled.
std::optional<std::vector<double>> roundedRelaxationPoint(const LinearProblem& problem) {
  const std::optional<std::vector<double>> x = continuousPoint(problem);
  if (!x) return std::nullopt;
  LinearProblem fixed = problem;
  for (const int j : problem.integerColumns) {
    const double value = std::round((*x)[j]);
    if (value < fixed.columnLower[j] || value > fixed.columnUpper[j]) return std::nullopt;
    fixed.columnLower[j] = fixed.columnUpper[j] = value;
  }
  return relaxationPoint(fixed);
}

/// The library's search for a point and, where it finds none, Clp's with the integers rounded:
/// a search can prove that there is none where there is one, as Cbc's did where its integer
/// tolerance took a free integer 1e-8 from a whole number for whole, and its own tolerance then
/// refused the rounded point that the program's takes.
PointSearchResult searchWithRounding(const LinearProblem& problem, const PointSearch& search) {
  PointSearchResult found = search();
  if (found.point && isFeasible(problem, *found.point)) return found;
  if (std::optional<std::vector<double>> point = roundedRelaxationPoint(problem)) {
    return {std::move(point), false};
  }
  found.point.reset();
  return found;
}

}  // namespace

bool areDualFeasible(const LinearProblem& problem, const LinearSolution& solution) {
  const std::span<const double> x = solution.values;
  const std::span<const double> prices = solution.rowPrices;
  // The size of the terms of each reduced cost, and each row's largest coefficient.
  std::vector<double> pricedTerms(problem.columnCount());
  std::vector<double> largest(problem.rowCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    pricedTerms[column] += std::abs(coefficient * prices[row]);
    largest[row] = std::max(largest[row], std::abs(coefficient));
  });
  double largestCost = 0;
  for (const double cost : problem.objective) largestCost = std::max(largestCost, std::abs(cost));

  // In the sense of a minimization, a rate may be negative only where the value is at its upper
  // bound, and positive only where it is at its lower bound.
  const auto fits = [&](double rate, double value, double lower, double upper, double scale,
                        double tolerance) {
    const double minimizing = problem.sense * rate;
    if (!isAtBound(value, lower, scale) && minimizing > tolerance) return false;
    return isAtBound(value, upper, scale) || minimizing >= -tolerance;
  };
  for (int j = 0; j < problem.columnCount(); ++j) {
    const double tolerance = kDualTolerance * (1 + std::abs(problem.objective[j]) + pricedTerms[j]);
    if (!fits(solution.reducedCosts[j], x[j], problem.columnLower[j], problem.columnUpper[j], 1,
              tolerance)) {
      return false;
    }
  }
  const std::vector<double> activity = problem.activities(x);
  for (int i = 0; i < problem.rowCount(); ++i) {
    if (!fits(prices[i], activity[i], problem.rowLower[i], problem.rowUpper[i], largest[i],
              kDualTolerance * (1 + largestCost))) {
      return false;
    }
  }
  return true;
}

bool pricesProveOptimum(const LinearProblem& problem, const LinearSolution& solution) {
  return problem.integerColumns.empty() && solution.hasDuals &&
         areDualFeasible(problem, solution) && closesGap(problem, solution);
}

bool hasIndivisibleIntegerRow(const LinearProblem& problem) {
  std::vector<bool> integer(problem.columnCount());
  for (const int j : problem.integerColumns) integer[j] = true;
  // Per row: the gcd of its coefficients, or -1 where one is fractional or not an integer's.
  std::vector<long long> divisor(problem.rowCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    if (divisor[row] < 0) return;
    constexpr double kLargestWhole = 1e15;
    if (!integer[column] || coefficient != std::round(coefficient) ||
        std::abs(coefficient) > kLargestWhole) {
      divisor[row] = -1;
      return;
    }
    divisor[row] = std::gcd(divisor[row], static_cast<long long>(std::abs(coefficient)));
  });
  for (int i = 0; i < problem.rowCount(); ++i) {
    const double right = problem.rowLower[i];
    if (divisor[i] <= 0 || right != problem.rowUpper[i] || !LinearProblem::isBound(right)) {
      continue;
    }
    if (right != std::round(right)) return true;
    if (std::abs(right) < 1e15 && static_cast<long long>(right) % divisor[i] != 0) return true;
  }
  return false;
}

bool isProvedInfeasible(const LinearProblem& problem) {
  return hasIndivisibleIntegerRow(problem) || isInfeasibleByItsBounds(problem) ||
         hasFarkasCertificate(problem);
}

std::optional<SolutionStatus> integerVerdictBeforeSearch(const LinearProblem& problem,
                                                         LinearSolution& solution,
                                                         const PointSearch& search) {
  if (isProvedInfeasible(problem)) return LinearSolution::kInfeasible;
  if (!hasImprovingRay(problem)) return std::nullopt;
  return verdictOfUnboundedRelaxation(problem, solution, search);
}

SolutionStatus verdictOfUnboundedRelaxation(const LinearProblem& problem, LinearSolution& solution,
                                            const PointSearch& search) {
  if (isFeasible(problem, solution.values)) return LinearSolution::kUnbounded;
  const PointSearchResult found = searchWithRounding(problem, search);
  if (found.point && isFeasible(problem, *found.point)) {
    solution.values = *found.point;
    return LinearSolution::kUnbounded;
  }
  if (found.provedNone) return LinearSolution::kInfeasible;
  return {Verdict::other,
          "the continuous relaxation is unbounded, and the library found no integer point, nor "
          "proved that there is none"};
}

std::optional<SolutionStatus> unprovedStatus(const LinearProblem& problem, LinearSolution& solution,
                                             const PointSearch& search) {
  const bool meets = isFeasible(problem, solution.values);
  const bool integers = !problem.integerColumns.empty();
  const auto becomes = [&](SolutionStatus proved) -> std::optional<SolutionStatus> {
    if (!proved.is(Verdict::unbounded) && !proved.is(Verdict::infeasible)) return proved;
    solution.hasDuals = false;
    solution.rowPrices.clear();
    solution.reducedCosts.clear();
    solution.replaceStatus(proved);
    return std::nullopt;
  };
  // A certificate proves infeasibility exactly, also of a problem that a point meets within the
  // tolerance; where a claimed optimum fails its proof, it tells the truth.
  const auto infeasibleOr = [&](SolutionStatus unproved) {
    if (isInfeasibleByItsBounds(problem) || hasFarkasCertificate(problem)) {
      return becomes(LinearSolution::kInfeasible);
    }
    return std::optional<SolutionStatus>(unproved);
  };
  switch (solution.status.verdict) {
    case Verdict::optimal:
      if (!meets) return infeasibleOr(kOptimumNotProved);
      // A point that meets the problem within the tolerance, where the bounds prove exactly that
      // none does.
      if (isInfeasibleByItsBounds(problem)) return becomes(LinearSolution::kInfeasible);
      if (pricesProveOptimum(problem, solution)) {
        // Unless a rate small enough to pass makes a ray.
        const std::vector<Suspect> suspects = suspectColumns(problem, solution);
        if (!suspects.empty() && hasImprovingRayAmong(problem, suspects)) {
          return becomes(LinearSolution::kUnbounded);
        }
        return std::nullopt;
      }
      // A point and a ray of the relaxation prove the problem unbounded, with rational data also
      // where it has integers: one that Clp finds, or the way to the point.
      if (hasImprovingRay(problem) || isRayAlong(problem, solution.values)) {
        return becomes(LinearSolution::kUnbounded);
      }
      // Without prices that prove it, or with integers: the point reaches the optimum that Clp
      // proves of the relaxation with the integers fixed there.
      switch (reachOfProvedOptimum(problem, solution.values)) {
        case Reach::reached:
          return std::nullopt;
        case Reach::unbounded:
          return becomes(LinearSolution::kUnbounded);
        case Reach::unproved:
          break;
      }
      return infeasibleOr(kDualsNotProved);
    case Verdict::unbounded:
      // A ray without a point is no proof; the certificate of infeasibility is one.
      if (!meets && (isInfeasibleByItsBounds(problem) || hasFarkasCertificate(problem))) {
        return becomes(LinearSolution::kInfeasible);
      }
      if (!hasImprovingRay(problem)) return kRayNotProved;
      if (integers) return becomes(verdictOfUnboundedRelaxation(problem, solution, search));
      if (!meets) {
        std::optional<std::vector<double>> point = relaxationPoint(problem);
        if (!point) return kUnboundedNotProved;
        solution.values = std::move(*point);
      }
      return std::nullopt;
    case Verdict::infeasible: {
      if (isInfeasibleByItsBounds(problem) || hasFarkasCertificate(problem)) return std::nullopt;
      if (meets) return kInfeasibleContradicted;
      if (!integers) {
        // A point that Clp finds proves it wrong, and with a ray unbounded.
        std::optional<std::vector<double>> point = relaxationPoint(problem);
        if (!point) return kInfeasibleNotProved;
        solution.values = std::move(*point);
        if (hasImprovingRay(problem)) return becomes(LinearSolution::kUnbounded);
        return kInfeasibleContradicted;
      }
      if (hasIndivisibleIntegerRow(problem)) return std::nullopt;
      if (hasImprovingRay(problem)) {
        return becomes(verdictOfUnboundedRelaxation(problem, solution, search));
      }
      const PointSearchResult found = searchWithRounding(problem, search);
      if (found.point && isFeasible(problem, *found.point)) {
        solution.values = *found.point;
        return kInfeasibleContradicted;
      }
      if (found.provedNone) return std::nullopt;
      return kInfeasibleNotProved;
    }
    case Verdict::feasible:
      if (!meets) return SolutionStatus{Verdict::other, solution.status.description};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace qv
