#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>

#include "common/Numbers.h"
#include "common/Text.h"

namespace qv {
namespace {

constexpr int kMaxExponent = 19999;

// Each reader below advances `at` past what it consumes, and not at all when it finds nothing.

bool readSign(const char*& at) {
  const bool negative = *at == '-';
  if (negative || *at == '+') ++at;
  return negative;
}

std::string_view readDigits(const char*& at) {
  const char* first = at;
  while (isDigit(*at)) ++at;
  return {first, at};
}

bool readWord(const char*& at, std::string_view lowerCaseWord) {
  const char* next = at;
  for (const char letter : lowerCaseWord) {
    if (toLower(*next++) != letter) return false;
  }
  at = next;
  return true;
}

/// The exponent part, its magnitude capped at kMaxExponent; 0 when there is none.
int readExponent(const char*& at) {
  const char* next = at;
  if (!readWord(next, "e")) return 0;
  const bool negative = readSign(next);
  const std::string_view digits = readDigits(next);
  if (digits.empty()) return 0;
  int magnitude = 0;
  for (const char digit : digits)
    magnitude = std::min(10 * magnitude + (digit - '0'), kMaxExponent);
  at = next;
  return negative ? -magnitude : magnitude;
}

/// The low bits of a NaN, from a group of hexadecimal digits in parentheses.
std::uint64_t readNanPayload(const char*& at) {
  const char* next = at;
  if (!readWord(next, "(")) return 0;
  while (isSpace(*next)) ++next;
  readWord(next, "0x");
  std::uint64_t payload = 0;
  for (; *next != ')'; ++next) {
    if (isSpace(*next)) continue;
    unsigned digit = 0;
    if (std::from_chars(next, next + 1, digit, 16).ec != std::errc()) return 0;
    payload = payload << 4 | digit;
  }
  at = next + 1;
  return payload & ((std::uint64_t{1} << 52) - 1);
}

std::optional<double> readSpecialWord(const char*& at) {
  if (readWord(at, "infinity") || readWord(at, "inf")) return QVDBL_MAX;
  if (!readWord(at, "nan")) return std::nullopt;
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(QVNaN()) | readNanPayload(at));
}

/// The value of a decimal that no double holds: infinity when it is too large, else zero.
double outOfRange(std::string_view mantissa, int exponent) {
  errno = ERANGE;
  const auto point = static_cast<long long>(std::min(mantissa.find('.'), mantissa.size()));
  const auto leadingDigit = static_cast<long long>(mantissa.find_first_not_of("0."));
  return point - leadingDigit + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

std::optional<double> readDecimal(const char*& at) {
  const char* next = at;
  bool hasDigits = !readDigits(next).empty();
  if (readWord(next, ".")) hasDigits |= !readDigits(next).empty();
  if (!hasDigits) return std::nullopt;
  const std::string_view mantissa(at, next);
  const int exponent = readExponent(next);

  // from_chars gets exactly the number: given the rest of a document, it may measure all of it.
  std::string_view number(at, next);
  std::string capped;
  if (std::abs(exponent) == kMaxExponent) {
    capped = makeStringFromInt(std::string(mantissa) + 'e', exponent);
    number = capped;
  }
  at = next;
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  return result.ec == std::errc() ? value : outOfRange(mantissa, exponent);
}

}  // namespace

double qv_strtod(const char* text, char** end) {
  const char* at = text;
  while (isSpace(*at)) ++at;
  const bool negative = readSign(at);
  std::optional<double> value = readDecimal(at);
  if (!value) value = readSpecialWord(at);
  if (end) *end = const_cast<char*>(value ? at : text);
  if (!value) return 0;
  return negative ? -*value : *value;
}

double qv_strtod_wrap(const char* text, char** end) { return qv_strtod(text, end); }

std::optional<int> parseInt(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && isDigit(text[1])) text.remove_prefix(1);
  int value = 0;
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(text.data(), last, value);
  if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
  return value;
}

}  // namespace qv
