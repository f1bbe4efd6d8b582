/*
 * Turns doubles and ints into decimal text. toDecimal has to_chars write into a buffer of its
 * caller, and the Decimal it returns may be a view of that buffer, which must therefore outlive
 * it. qv_dtoa rounds by mode and hands the digits out through a string kept per thread, while
 * appendNumber lays out the shortest digits.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "common/Numbers.h"

namespace qv {
namespace {

/// The exact decimal expansion of a double has at most this many significant digits.
constexpr int kMaxDigits = 767;
constexpr int kNonFinitePoint = 9999;

/// The number 0.`digits` * 10^`point`.
struct Decimal {
  std::string_view digits;
  int point;
};

/// Holds the digits of a Decimal, with room for the point and the exponent that to_chars adds.
using DigitBuffer = std::array<char, kMaxDigits + 16>;

std::string_view withoutTrailing(char c, std::string_view digits) {
  return digits.substr(0, digits.find_last_not_of(c) + 1);
}

/// The shortest digits of |value|, or with a precision that many after the first.
template <class... Precision>
Decimal toDecimal(DigitBuffer& buffer, double value, Precision... precision) {
  if (std::isnan(value)) return {"NaN", kNonFinitePoint};
  if (std::isinf(value)) return {"Infinity", kNonFinitePoint};
  if (value == 0) return {"0", 1};

  char* first = buffer.data();
  char* last = std::to_chars(first, first + buffer.size(), std::abs(value),
                             std::chars_format::scientific, precision...)
                   .ptr;
  char* e = std::find(first, last, 'e');
  // 1.25 arrives as 1.25e+00, becomes 1125e+00 in the buffer and is read from the second character
  // on: digits 125, point 1.
  if (first[1] == '.') {  // move the leading digit onto the point
    first[1] = first[0];
    ++first;
  }
  return {withoutTrailing('0', {first, e}), *parseInt({e + 1, last}) + 1};
}

/// Rounds an exact expansion, held in `buffer`, to its first `kept` digits; ties go to even.
Decimal rounded(DigitBuffer& buffer, Decimal exact, long long kept) {
  const std::string_view digits = exact.digits;
  if (kept >= std::ssize(digits)) return exact;

  const bool odd = kept > 0 && (digits[kept - 1] - '0') % 2 == 1;
  // Trailing zeros are gone, so a rest of exactly "5" is a tie and any longer text starting with 5
  // lies above it. To two digits, 0.125 gives 12 and 0.375 gives 38.
  const bool up = kept >= 0 && (odd ? digits.substr(kept) >= "5" : digits.substr(kept) > "5");
  // Nothing is left of the value. In mode 3 the point becomes -digitCount, as when 0.004 is
  // rounded to two places.
  if (!up && kept <= 0) return {"", static_cast<int>(exact.point - kept)};
  if (!up) return {withoutTrailing('0', digits.substr(0, kept)), exact.point};

  // A carry runs through trailing nines, so they are dropped and the digit before them is raised:
  // 1996 to three digits gives 2 with the same point. If all were nines, or none is kept, a 1 one
  // place higher remains.
  const std::string_view head = withoutTrailing('9', digits.substr(0, kept));
  if (head.empty()) return {"1", exact.point + 1};
  ++buffer[&head.back() - buffer.data()];
  return {head, exact.point};
}

Decimal toDecimalInMode(DigitBuffer& buffer, double value, int mode, int digitCount) {
  const Decimal shortest = toDecimal(buffer, value);
  if (mode >= 6 && mode <= 9) mode -= 4;
  if (mode < 2 || mode > 5 || value == 0 || !std::isfinite(value)) return shortest;

  const auto kept = [&](const Decimal& decimal) -> long long {
    // Even modes count significant digits, odd ones places after the point, so there the result
    // can be zero or negative for small values.
    return mode % 2 == 0 ? std::max(1, digitCount) : decimal.point + 1LL * digitCount;
  };
  if (mode >= 4 && std::ssize(shortest.digits) <= kept(shortest)) return shortest;
  // Rounding the shortest digits would round twice: 2.675 is held slightly below that, so two
  // places give 2.67, not 2.68. This call overwrites the buffer, so the digits of `shortest` must
  // not be used after it.
  const Decimal exact = toDecimal(buffer, value, kMaxDigits - 1);
  return rounded(buffer, exact, kept(exact));
}

std::string& lastDigits() {
  thread_local std::string digits;
  return digits;
}

}  // namespace

char* qv_dtoa(double value, int mode, int digitCount, int* decimalPoint, int* sign, char** end) {
  DigitBuffer buffer;
  const Decimal decimal = toDecimalInMode(buffer, value, mode, digitCount);
  std::string& digits = lastDigits();
  // Copies the digits, because `buffer` ends with this call.
  digits = decimal.digits;
  *decimalPoint = decimal.point;
  *sign = std::signbit(value) ? 1 : 0;
  if (end) *end = digits.data() + digits.size();
  return digits.data();
}

void qv_freedtoa(char* digits) {
  if (digits == lastDigits().data()) lastDigits().clear();
}

void appendNumber(std::string& text, double value) {
  if (std::signbit(value) && !QVIsnan(value)) text += '-';
  if (std::abs(value) == QVDBL_MAX) {
    text += "INF";
    return;
  }

  DigitBuffer buffer;
  const auto [digits, point] = toDecimal(buffer, value);
  const auto length = static_cast<int>(digits.size());
  if (point == length || point == kNonFinitePoint) {
    text += digits;
  } else if (point >= 0 && point < length) {
    // 2.5 has digits 25 and point 1; .5 has digits 5 and point 0, so nothing precedes the point.
    text.append(digits, 0, point).append(1, '.').append(digits, point);
  } else if (length == 1 && point > 1 && point <= 5) {
    text.append(digits).append(point - 1, '0');
  } else {
    // One digit now stands before the point, so the exponent is one less: 120 has digits 12 and
    // point 3 and gives 1.2e2.
    text.append(digits, 0, 1).append(1, '.').append(digits, 1).append(1, 'e');
    appendNumber(text, point - 1);
  }
}

void appendNumber(std::string& text, int value) {
  std::array<char, 16> buffer;
  const char* last = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  text.append(buffer.data(), last - buffer.data());
}

std::string qv_dtoa_format(double value) {
  std::string text;
  appendNumber(text, value);
  return text;
}

std::string makeStringFromInt(std::string text, int number) {
  appendNumber(text, number);
  return text;
}

}  // namespace qv
