/*
 * Draws repeatedly from both generators and checks that the results stay within their closed
 * ranges and that QViRand gives whole numbers.
 */
#include "common/Random.h"

#include <cmath>
#include <limits>

#include "support/TestSupport.h"

namespace qv {
namespace {

TEST(Random, DrawsStayWithinTheirBounds) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  const struct {
    int lower, upper, least, most;
  } cases[] = {{3, 3, 3, 3}, {-2, -1, -2, -1}, {3, 2, 2, 3}, {kMin, kMax, kMin, kMax}};
  for (const auto& c : cases) {
    for (int draw = 0; draw < 1000; ++draw) {
      const double value = QViRand(c.lower, c.upper);
      ASSERT_EQ(value, std::floor(value));
      ASSERT_GE(value, c.least);
      ASSERT_LE(value, c.most);
    }
  }
  for (int draw = 0; draw < 1000; ++draw) {
    const double value = QVRand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 1);
  }
}

}  // namespace
}  // namespace qv
