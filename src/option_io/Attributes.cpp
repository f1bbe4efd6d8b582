/*
 * Converts attribute values, checks them, and keeps each in the slot that its rule points to.
 */
#include "option_io/Attributes.h"

#include <limits>

#include "common/Numbers.h"

namespace qv::qvol {
namespace {

// A filled slot is what marks a repeat, so the slots must be emptied before the next element that
// may carry the same attribute.
void keepOnce(Data& data, const auto& rule, auto value) {
  auto& slot = data.attributes.*rule.slot;
  data.require(!slot, rule.repeated);
  slot = value;
}

}  // namespace

void readAttribute(Data& data, const TextAttribute& rule, std::string_view text) {
  keepOnce(data, rule, text);
}

void readAttribute(Data& data, const NumberAttribute& rule, double number) {
  keepOnce(data, rule, number);
}

void readAttribute(Data& data, const IntegerRule& rule, int integer) {
  keepOnce(data, rule, integer);
  if (rule.tooSmall && integer < rule.least) data.fail(rule.tooSmall);
}

double numberOf(const char* text) { return clampInfinity(qv_strtod_wrap(text, nullptr)); }

int integerOf(const Data& data, double number) {
  // Tested before the cast, which is undefined for a double beyond the range of int. NaN fails
  // both comparisons and is refused too.
  data.require(number >= std::numeric_limits<int>::min() && number <= QVINT_MAX,
               "integer does not fit in 32 bits");
  return static_cast<int>(number);
}

}  // namespace qv::qvol
