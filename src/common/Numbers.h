#pragma once

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// The special values of the system and the text forms of numbers. No locale is consulted.

namespace qv {

/// Stands for infinity: a bound or value is never held as an IEEE infinity.
inline constexpr double QVDBL_MAX = std::numeric_limits<double>::max();
inline constexpr int QVINT_MAX = std::numeric_limits<int>::max();

/// The model's form of a double: QVDBL_MAX in place of an IEEE infinity. NaN stays.
constexpr double clampInfinity(double value) { return std::clamp(value, -QVDBL_MAX, QVDBL_MAX); }

/// Whether a bound or value is a finite number, neither QVDBL_MAX nor beyond it, of either sign,
/// nor NaN.
constexpr bool isFiniteBound(double value) { return -QVDBL_MAX < value && value < QVDBL_MAX; }

extern "C" {

/// The mark of an unset double.
constexpr double QVNaN() { return std::numeric_limits<double>::quiet_NaN(); }
constexpr bool QVIsnan(double value) { return value != value; }

/// Like strtod, correctly rounded, except that "INF" and "Infinity" (in any case) read as QVDBL_MAX
/// and hexadecimal is not recognised. Without a number it returns 0 and sets `*end` to `text`.
/// Looks only at the characters of the number, however long the text is. `end` may be null.
double qv_strtod(const char* text, char** end);
double qv_strtod_wrap(const char* text, char** end);

/// The significant digits d of |value| = 0.d * 10^`*decimalPoint`, without trailing zeros.
///   mode 0, 1: the shortest that read back to the value
///   mode 2:    rounded to `digitCount` digits (at least one)
///   mode 3:    rounded to `digitCount` places after the point
///   mode 4, 5: as 2 and 3, or the shortest when those are no longer
///   mode 6-9:  as the mode minus 4; any other mode is 0
/// Gives "Infinity" or "NaN" with the point at 9999. `end` may be null. The digits stay valid until
/// qv_freedtoa or this thread's next qv_dtoa.
char* qv_dtoa(double value, int mode, int digitCount, int* decimalPoint, int* sign, char** end);
void qv_freedtoa(char* digits);

}  // extern "C"

/// The text of a double in every document and listing: "INF", "-INF", "NaN", or the shortest digits
/// that read back to it, laid out like .5, 25, 1000, 1.2e2, 1.e7 and 5.e-2.
std::string qv_dtoa_format(double value);

/// Append the text of a number without a temporary; a double as qv_dtoa_format writes it.
void appendNumber(std::string& text, double value);
void appendNumber(std::string& text, int value);

/// The text followed by the decimal form of the number.
std::string makeStringFromInt(std::string text, int number);

/// The value of an optional sign and digits; nothing when the text is anything else or beyond int.
std::optional<int> parseInt(std::string_view text);

/// Whether all of first, first + incr, ... (`mult` values) are ints.
constexpr bool runFitsInt(int first, int mult, int incr) {
  const long long last = first + (mult - 1LL) * incr;
  return last >= std::numeric_limits<int>::min() && last <= QVINT_MAX;
}

}  // namespace qv
