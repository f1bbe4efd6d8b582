// DyLP through its C interface. It minimizes (the record negates a maximization), and it counts
// rows and columns from 1.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "common/Numbers.h"
#include "solvers/InterruptionWatch.h"
#include "solvers/linear/LinearBackend.h"

extern "C" {
#include <dylp.h>

// Exported, but declared only for the library's own sources.
void dy_initbasis(int rows, int pivotsBetweenFactorings, double zero);
void dy_freebasis();
// The options that the solve under way works with; not declared for clients.
extern lpopts_struct* dy_opts;
}

namespace qv {
namespace {

// Named deleters: a lambda in an alias template is a new type at each use for some compilers.
struct FreeMemory {
  void operator()(void* memory) const { std::free(memory); }
};

struct FreeConstraintSystem {
  void operator()(consys_struct* system) const { consys_free(system); }
};

/// An array or record that DyLP allocated and we release.
template <class T>
using Allocated = std::unique_ptr<T, FreeMemory>;

using ConstraintSystem = std::unique_ptr<consys_struct, FreeConstraintSystem>;

/// One call of the solver. DyLP keeps its working state in globals, so only one may exist at a
/// time.
class DylpRun {
 public:
  DylpRun(consys_struct& system, lpopts_struct options, lptols_struct tolerances)
      : options_(options), tolerances_(tolerances) {
    dy_checkdefaults(&system, &options_, &tolerances_);
    dy_initbasis(system.concnt + 1, options_.factor + 5, 0);
    lp_.owner = this;
    lp_.ctlopts = lpctlNOFREE;
    lp_.phase = dyINV;
    lp_.consys = &system;
    lp_.rowsze = system.rowsze;
    lp_.colsze = system.colsze;
    // DyLP can be told to stop only through its limit on pivots, which it reads as it goes from
    // its own copy of the options; dy_opts points to that copy once the solve has made it.
    dy_opts = nullptr;
    const StopOnInterrupt stop([this] {
      options_.iterlim = 1;
      if (lpopts_struct* working = dy_opts) working->iterlim = 1;
    });
    outcome_ = dylp(&lp_, &options_, &tolerances_, nullptr);
  }

  DylpRun(const DylpRun&) = delete;
  DylpRun& operator=(const DylpRun&) = delete;

  ~DylpRun() {
    if (hasPoint()) {
      lp_.phase = dyDONE;
      lp_.ctlopts = lpctlONLYFREE;
      options_.context = cxUNLOAD;
      dylp(&lp_, &options_, &tolerances_, nullptr);
    }
    dy_freesoln(&lp_);
    dy_freebasis();
  }

  SolutionStatus status() const {
    switch (outcome_) {
      case lpOPTIMAL:
        return LinearSolution::kOptimal;
      case lpINFEAS:
        return LinearSolution::kInfeasible;
      case lpUNBOUNDED:
        return LinearSolution::kUnbounded;
      case lpITERLIM:
        return LinearSolution::kIterationLimit;
      default:
        return LinearSolution::kAbandoned;
    }
  }

  /// Whether DyLP has kept the state that values and prices are read from.
  bool hasPoint() const { return (lp_.ctlopts & lpctlDYVALID) != 0; }

  Allocated<double[]> values() {
    double* values = nullptr;
    dy_expandxopt(&lp_, &values);
    return Allocated<double[]>(values);
  }

  Allocated<double[]> prices() {
    double* prices = nullptr;
    dy_rowDuals(&lp_, &prices, false);
    return Allocated<double[]>(prices);
  }

 private:
  lpopts_struct options_;
  lptols_struct tolerances_;
  lpprob_struct lp_{};
  lpret_enum outcome_;
};

class DylpBackend : public LinearBackend {
 public:
  explicit DylpBackend(const LinearProblem& problem) : problem_(problem) {
    [[maybe_unused]] static const bool initialized = [] {
      errinit("/dev/null", nullptr, false);
      return dyio_ioinit();
    }();
    lpopts_struct* options = nullptr;
    lptols_struct* tolerances = nullptr;
    dy_defaults(&options, &tolerances);
    options_.reset(options);
    tolerances_.reset(tolerances);
    dy_setprintopts(0, options);
    options->forcecold = true;
    options->fullsys = true;
    options->finpurge = {false, false};
    options->iterlim = kMostPivots;

    constexpr flags kParts = CONSYS_OBJ | CONSYS_VUB | CONSYS_VLB | CONSYS_RHS | CONSYS_RHSLOW |
                             CONSYS_VTYP | CONSYS_CTYP;
    system_.reset(consys_create("problem", kParts, 0, problem.rowCount(), problem.columnCount(),
                                tolerances->inf));
    require(system_ != nullptr);
    addRows();
    addColumns();
  }

  void setHintParam(OsiHintParam key, bool yes, OsiHintStrength strength) override {
    LinearBackend::setHintParam(key, yes, strength);
    if (strength == OsiHintIgnore) return;
    if (key == OsiDoScale) options_->scaling = yes ? 2 : 0;
    if (key == OsiDoDualInInitial) options_->usedual = yes;
  }

  void setDblParam(OsiDblParam key, double value) override {
    if (!(value > 0 && value < 1)) return;
    if (key == OsiPrimalTolerance) tolerances_->pfeas_scale = value / tolerances_->zero;
    if (key == OsiDualTolerance) tolerances_->dfeas_scale = value / tolerances_->cost;
  }

  void setIntParam(OsiIntParam key, int value) override {
    // To DyLP, 0 means no limit.
    if (key == OsiMaxNumIteration && value >= 0) {
      options_->iterlim = std::clamp(value, 1, kMostPivots);
    }
  }

  LinearSolution solve() override {
    // DyLP's dual simplex ends in a segmentation fault on some problems without cost that have a
    // free column; its primal simplex solves them.
    if (std::ranges::all_of(problem_.objective, [](double cost) { return cost == 0; })) {
      options_->usedual = false;
    }
    LinearSolution solution;
    solution.values.resize(problem_.columnCount());
    solution.hasDuals = true;
    solution.rowPrices.resize(problem_.rowCount());
    runDylp(solution);
    return solution;
  }

 private:
  /// The limit is for each phase; DyLP triples it, as an int, for the whole run.
  static constexpr int kMostPivots = QVINT_MAX / 3;

  static void require(bool accepted) {
    if (!accepted) throw ErrorClass("DyLP could not load the problem");
  }

  double bound(double value) const {
    return std::abs(value) == QVDBL_MAX ? std::copysign(tolerances_->inf, value) : value;
  }

  void addRows() {
    for (int i = 0; i < problem_.rowCount(); ++i) {
      const double lower = problem_.rowLower[i];
      const double upper = problem_.rowUpper[i];
      const bool hasLower = LinearProblem::isBound(lower);
      const bool hasUpper = LinearProblem::isBound(upper);
      if (problem_.isFreeRow(i)) {
        dylpRows_.push_back(0);
        continue;
      }
      contyp_enum type = hasLower ? contypGE : contypLE;
      if (hasLower && hasUpper) type = lower == upper ? contypEQ : contypRNG;
      pkvec_struct row{};
      row.nme = "row";
      require(consys_addrow_pk(system_.get(), 'a', type, &row, hasUpper ? upper : lower,
                               type == contypRNG ? lower : 0, nullptr, nullptr));
      dylpRows_.push_back(row.ndx);
    }
  }

  void addColumns() {
    CoinPackedMatrix reordered;
    const bool byColumn = problem_.packedMatrix.isColOrdered();
    if (!byColumn) reordered.reverseOrderedCopyOf(problem_.packedMatrix);
    const CoinPackedMatrix& matrix = byColumn ? problem_.packedMatrix : reordered;

    std::vector<pkcoeff_struct> entries;
    for (int j = 0; j < problem_.columnCount(); ++j) {
      entries.clear();
      for (int k = matrix.getVectorFirst(j); k < matrix.getVectorLast(j); ++k) {
        const int row = dylpRows_[matrix.getIndices()[k]];
        if (row > 0) entries.push_back({row, matrix.getElements()[k]});
      }
      pkvec_struct column{};
      column.nme = "column";
      column.dim = system_->concnt;
      column.cnt = column.sze = sizeOf(entries);
      column.coeffs = entries.data();
      require(consys_addcol_pk(system_.get(), vartypCON, &column, problem_.objective[j],
                               bound(problem_.columnLower[j]), bound(problem_.columnUpper[j])));
    }
  }

  void runDylp(LinearSolution& solution) {
    DylpRun run(*system_, *options_, *tolerances_);
    solution.status = run.status();
    if (!run.hasPoint()) return;
    std::copy_n(&run.values()[1], problem_.columnCount(), solution.values.begin());
    const Allocated<double[]> prices = run.prices();
    for (int i = 0; i < problem_.rowCount(); ++i) {
      if (dylpRows_[i] > 0) solution.rowPrices[i] = prices[dylpRows_[i]];
    }
  }

  const LinearProblem& problem_;
  Allocated<lpopts_struct> options_;
  Allocated<lptols_struct> tolerances_;
  ConstraintSystem system_;
  /// DyLP's number of each row; 0 for a row without bounds, which it does not take, and which
  /// reaches it only where every row is one without bounds or entries, empty (kDropIdleRows).
  std::vector<int> dylpRows_;
};

}  // namespace

std::unique_ptr<LinearBackend> makeDylpBackend(const LinearProblem& problem) {
  return std::make_unique<DylpBackend>(problem);
}

}  // namespace qv
