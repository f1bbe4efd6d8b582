/*
 * Checks the reading and writing of numbers down to the last bit, since values must survive a
 * round trip through text. Tables list the edge cases with their expected results, and random bit
 * patterns cover the space between them. The largest finite value doubles as the written INF,
 * while overflow gives a true infinity.
 */
#include "common/Numbers.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <random>

#include "support/TestSupport.h"

namespace qv {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Comparing bits tells -0 from 0 and one NaN from another, which == cannot do.
std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(Numbers, ReadsValueEndAndRangeError) {
  const std::string zeros(30000, '0');
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one below. A 1
  // after 30000 zeros tips it to the one above, so no digit may be ignored. Where no number is
  // found, nothing is consumed, not even leading blanks.
  const struct {
    std::string text;
    double value;
    std::size_t consumed;
    int error = 0;
  } cases[] = {
      {" \t\n-0", -0.0, 5},
      {"007.50<", 7.5, 6},
      {"+.5e1", 5, 5},
      {"1.e-3", 0.001, 5},
      {"0x10", 0, 1},
      {"1e", 1, 1},
      {"1E+", 1, 1},
      {"5e-324", 5e-324, 6},
      {"9007199254740993", 9007199254740992.0, 16},
      {"9007199254740993." + zeros + "1", 9007199254740994.0, 30018},
      {"1e400", kInfinity, 5, ERANGE},
      {"-1e99999999999", -kInfinity, 14, ERANGE},
      {"1" + zeros + "e-30000", kInfinity, 30008, ERANGE},
      {"-1e-400", -0.0, 7, ERANGE},
      {"." + zeros + "1e9", 0, 30004, ERANGE},
      {"0e99999", 0, 7},
      {"-inf", -QVDBL_MAX, 4},
      {"+iNfInItY", QVDBL_MAX, 9},
      {"infin", QVDBL_MAX, 3},
      {"NaN", QVNaN(), 3},
      {"nan(1f)", std::bit_cast<double>(bitsOf(QVNaN()) | 0x1f), 7},
      {"nan(1g)", QVNaN(), 3},
      {"nan(1", QVNaN(), 3},
      {"", 0, 0},
      {"  ", 0, 0},
      {" -", 0, 0},
      {".", 0, 0},
      {"-abc", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 30));
    char* end = nullptr;
    // Success does not clear errno, so a value left by an earlier case would be mistaken for this
    // one's.
    errno = 0;
    const double value = qv_strtod_wrap(c.text.c_str(), &end);
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(bitsOf(value), bitsOf(c.value));
    EXPECT_EQ(end, c.text.c_str() + c.consumed);
  }
}

TEST(Numbers, FormatsCompactly) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {25, "25"},
      {0.001, "1.e-3"},
      {0.0125, "1.25e-2"},
      {-0.5, "-.5"},
      {123.25, "123.25"},
      {10000, "10000"},
      {100000, "1.e5"},
      {120, "1.2e2"},
      {1e23, "1.e23"},
      {0x1p53, "9007199254740992"},
      {5e-324, "5.e-324"},
      {QVDBL_MAX, "INF"},
      {-QVDBL_MAX, "-INF"},
      {-QVNaN(), "NaN"},
      {-kInfinity, "-Infinity"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(qv_dtoa_format(value), text);
}

TEST(Numbers, RandomBitPatternsSurviveFormatThenRead) {
  std::mt19937_64 random(1);
  for (int trial = 0; trial < 200000; ++trial) {
    const auto value = std::bit_cast<double>(random());
    // Infinities and NaNs need not keep their bits: "Infinity", for one, reads back as QVDBL_MAX.
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(bitsOf(qv_strtod(qv_dtoa_format(value).c_str(), nullptr)), bitsOf(value));
  }
}

TEST(Numbers, GeneratesDigitsInEveryMode) {
  // The value is 0.digits times ten to the power of point: 999.9 to three digits is "1" with point
  // 4, which is 1000. Mode 3 counts places after the decimal point, so -2 rounds 1250 to hundreds,
  // and the tie goes to the even 12.
  const struct {
    double value;
    int mode, count;
    std::string digits;
    int point;
  } cases[] = {
      {0, 2, 5, "0", 1},      {-kInfinity, 3, 1, "Infinity", 9999},
      {0.1, 0, 0, "1", 0},    {0.1, 2, 20, "10000000000000000555", 0},
      {0.1, 4, 20, "1", 0},   {0.1, 77, 20, "1", 0},
      {2.5, 2, 0, "2", 1},    {3.5, 6, 1, "4", 1},
      {999.9, 2, 3, "1", 4},  {-1.996, 3, 2, "2", 1},
      {1250, 3, -2, "12", 4}, {0.06, 3, 1, "1", 0},
      {0.001, 3, 1, "", -1},  {1.2345, 5, 2, "123", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " in mode " << c.mode);
    int point = 0;
    int sign = 0;
    char* end = nullptr;
    char* digits = qv_dtoa(c.value, c.mode, c.count, &point, &sign, &end);
    EXPECT_EQ(digits, c.digits);
    EXPECT_EQ(end, digits + c.digits.size());
    EXPECT_EQ(point, c.point);
    EXPECT_EQ(sign, c.value < 0);
    // The digits belong to the caller until they are handed back here, so end and digits must be
    // checked before.
    qv_freedtoa(digits);
  }
}

TEST(Numbers, IntegersStayWithinThirtyTwoBits) {
  EXPECT_EQ(parseInt("+12"), 12);
  EXPECT_EQ(parseInt("-2147483648"), -QVINT_MAX - 1);
  for (const char* text : {"", "+", "+-1", "2147483648", "1 ", "1.0"}) {
    EXPECT_EQ(parseInt(text), std::nullopt) << text;
  }
  // The run's last value is first + (count - 1) * increment: 1 + (QVINT_MAX - 1) just fits, and
  // starting from 2 is one too many.
  EXPECT_TRUE(runFitsInt(1, QVINT_MAX, 1));
  EXPECT_FALSE(runFitsInt(2, QVINT_MAX, 1));
  EXPECT_FALSE(runFitsInt(0, 3, -QVINT_MAX));
}

}  // namespace
}  // namespace qv
