/*
 * Runs a table of Bonmin return codes through statusOf for both drivers and checks the start of
 * each description and the verdict, then checks apart the code whose verdict depends on the
 * driver.
 */
#include "solvers/nonlinear/BranchAndBoundOutcome.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// The library's codes are not in the order of the texts: USER_INTERRUPT lies between
// LIMIT_EXCEEDED and MINLP_ERROR.
TEST(BranchAndBoundOutcome, ReadsEachCodeByItsOwnWords) {
  struct Case {
    Bonmin::TMINLP::SolverReturn code;
    // Word of the verdict that both drivers share; empty for SUCCESS, where they differ, so the
    // loop skips the verdict there.
    std::string_view type;
    // Only the start of the description, spacing included: "INFEASIBLE [BONMIN]" has a space
    // before the bracket, "SUCCESS[BONMIN]" has none.
    std::string_view bonmin;
    std::string_view couenne;
  };
  constexpr Case kCases[] = {
      {Bonmin::TMINLP::SUCCESS, "", "SUCCESS[BONMIN]", "SUCCESS[COUENNE]"},
      {Bonmin::TMINLP::INFEASIBLE, "infeasible", "INFEASIBLE [BONMIN]", "INFEASIBLE [COUENNE]"},
      {Bonmin::TMINLP::CONTINUOUS_UNBOUNDED, "error", "CONTINUOUS_UNBOUNDED [BONMIN]",
       "CONTINUOUS_UNBOUNDED [COUENNE]"},
      {Bonmin::TMINLP::LIMIT_EXCEEDED, "other", "LIMIT_EXCEEDED[BONMIN]",
       "LIMIT_EXCEEDED[COUENNE]"},
      {Bonmin::TMINLP::USER_INTERRUPT, "other", "OTHER[BONMIN]", "OTHER[COUENNE]"},
      {Bonmin::TMINLP::MINLP_ERROR, "error", "MINLP_ERROR [BONMIN]", "MINLP_ERROR [COUENNE]"},
  };
  for (const Case& c : kCases) {
    const SolutionStatus bonmin = statusOf(c.code, BranchAndBoundDriver::bonmin);
    const SolutionStatus couenne = statusOf(c.code, BranchAndBoundDriver::couenne);
    // The verdict alone would not tell LIMIT_EXCEEDED from USER_INTERRUPT, as both are "other";
    // the description does.
    EXPECT_TRUE(bonmin.description.starts_with(c.bonmin)) << bonmin.description;
    EXPECT_TRUE(couenne.description.starts_with(c.couenne)) << couenne.description;
    if (!c.type.empty()) {
      EXPECT_EQ(wordOf(bonmin.verdict), c.type) << c.bonmin;
      EXPECT_EQ(wordOf(couenne.verdict), c.type) << c.couenne;
    }
  }
  // The same code is a local optimum from Bonmin but a global one from Couenne.
  EXPECT_EQ(statusOf(Bonmin::TMINLP::SUCCESS, BranchAndBoundDriver::bonmin).verdict,
            Verdict::locallyOptimal);
  EXPECT_EQ(statusOf(Bonmin::TMINLP::SUCCESS, BranchAndBoundDriver::couenne).verdict,
            Verdict::optimal);
}

}  // namespace
}  // namespace qv::test
