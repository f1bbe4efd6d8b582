/*
 * Turns the text at the cursor into integers, doubles and strings, and every fault into a thrown
 * ErrorClass. An attribute goes through openValue, which finds the closing quote, then through a
 * number parser that must end exactly there. Moves that may cross a line break go through moveTo
 * or skipSpace, since the line number in messages is counted there.
 */
#include "instance_io/QViLCursor.h"

#include <cstring>

#include "common/ErrorClass.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "common/XmlText.h"
#include "instance_io/Limits.h"

namespace qv {

void qvilerror_wrapper(const char* position, int lineNumber, std::string_view message) {
  // strnlen stops at the NUL, so fewer than 20 characters are quoted near the end of the text.
  constexpr int kQuoted = 20;
  std::string report(kParserError);
  report.append(message).append(makeStringFromInt("\nHere are ", kQuoted));
  report.append(" characters currently being pointed to in the input string: ");
  report.append(position, strnlen(position, kQuoted));
  throw ErrorClass(report + makeStringFromInt("\nSee line number: ", lineNumber) + "\n");
}

void QViLCursor::fail(std::string_view message) const {
  // Looks ahead on a copy, so a report about a comment carries the comment's own position and
  // line.
  QViLCursor markup = *this;
  markup.skipSpace();
  if (markup.lookingAt("<!--") || markup.lookingAt("<?")) {
    qvilerror_wrapper(markup.at_, markup.lineNumber_,
                      "the linear part, from <instanceHeader> to the end of "
                      "<linearConstraintCoefficients>, takes no comments or processing "
                      "instructions between its elements");
  }
  qvilerror_wrapper(at_, lineNumber_, message);
}

bool QViLCursor::seek(const char* text) {
  const char* found = std::strstr(at_, text);
  if (found) moveTo(found);
  return found != nullptr;
}

int QViLCursor::atoimod1(const char* end) {
  skipSpace();
  const bool negative = accept("-");
  if (!negative) accept("+");
  const char* digits = at_;
  // A minus sign raises the limit by one, because the lowest int has no positive counterpart.
  // Checking after each digit also keeps the magnitude far from overflowing long long.
  const long long limit = QVINT_MAX + (negative ? 1LL : 0LL);
  long long magnitude = 0;
  for (; isDigit(*at_); ++at_) {
    magnitude = 10 * magnitude + (*at_ - '0');
    if (magnitude > limit) {
      qvilerror_wrapper(digits, lineNumber_,
                        "error in parsing an XSD:int: the integer does not fit in 32 bits");
    }
  }
  // Taken before the white space is passed, which would otherwise count as digits.
  const bool hasDigits = at_ != digits;
  skipSpace();
  if (!hasDigits || at_ != end) fail("error in parsing an XSD:int");
  return static_cast<int>(negative ? -magnitude : magnitude);
}

double QViLCursor::atofmod1(const char* end) {
  char* afterNumber = nullptr;
  const double value = qv_strtod(at_, &afterNumber);
  // The number may follow line breaks, so the cursor walks there and counts them.
  moveTo(afterNumber);
  skipSpace();
  if (at_ != end) fail("error in parsing an XSD:double");
  return clampInfinity(value);
}

const char* QViLCursor::openValue() {
  expect("=", "found an attribute not defined");
  skipSpace();
  const char quote = *at_;
  if (!accept("\"") && !accept("'")) fail("missing quote on attribute");
  // Only the same kind of quote closes the value; the other kind may stand inside it.
  const char* end = std::strchr(at_, quote);
  if (!end) fail("missing closing quote on attribute");
  return end;
}

void QViLCursor::readValue(int& value) {
  value = atoimod1(openValue());
  // The parser has stopped on the closing quote, so one step passes it.
  ++at_;
}

void QViLCursor::readValue(double& value) {
  value = atofmod1(openValue());
  ++at_;
}

void QViLCursor::readValue(std::string& value) {
  const char* end = openValue();
  const std::string_view text(at_, end - at_);
  if (text.find('<') != std::string_view::npos) fail(kLessThanInValue);
  value = decodedXmlText(text, XmlTextKind::attribute);
  moveTo(end + 1);
}

void QViLCursor::readMult(int& mult) {
  readValue(mult);
  if (mult < 1) fail("the mult attribute must be 1 or more");
}

}  // namespace qv
