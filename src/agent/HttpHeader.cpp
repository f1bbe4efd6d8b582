/*
 * Scans the text of an HTTP header without keeping state between calls; what is absent comes back
 * as 0, nothing or an empty string.
 */
#include "agent/HttpHeader.h"

#include <charconv>

#include "common/Text.h"

namespace qv {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

}  // namespace

std::size_t headerLength(std::string_view bytes) {
  for (std::size_t at = bytes.find('\n'); at != kNone; at = bytes.find('\n', at + 1)) {
    if (bytes.substr(at + 1).starts_with('\n')) return at + 2;
    // With "HTTP/1.1 200 OK\r\n\r\n" the first line feed is at 16, so the length is 16 + 3 = 19.
    if (bytes.substr(at + 1).starts_with("\r\n")) return at + 3;
  }
  return 0;
}

int httpStatus(std::string_view header) {
  int status = 0;
  const std::string_view line = header.substr(0, header.find('\n'));
  const std::size_t blank = line.find(' ');
  // A failed parse leaves 0. A line still arriving as "HTTP/1.1 20" gives 20, so the status counts
  // only once the line is whole.
  if (blank != kNone) std::from_chars(line.data() + blank + 1, line.data() + line.size(), status);
  return status;
}

// The name must be in lower case, as only the header's side is lowered; the first of several equal
// fields wins.
std::optional<std::string> headerField(std::string_view header, std::string_view name) {
  for (std::size_t start = header.find('\n'); start != kNone; start = header.find('\n', start)) {
    ++start;
    const std::string_view line = header.substr(start, header.find('\n', start) - start);
    const std::size_t colon = line.find(':');
    if (colon != kNone && toLower(std::string(trimmed(line.substr(0, colon)))) == name) {
      return std::string(trimmed(line.substr(colon + 1)));
    }
  }
  return std::nullopt;
}

std::string charsetOf(std::string_view contentType) {
  // type/subtype *( ";" name "=" value ), a value a token or a quoted string.
  for (std::size_t at = contentType.find(';'); at != kNone; at = contentType.find(';', at)) {
    std::string_view parameter = contentType.substr(at + 1);
    parameter = parameter.substr(0, parameter.find(';'));
    // Moves on before the continue below, which would otherwise find the same semicolon forever.
    at += 1 + parameter.size();
    const std::size_t equals = parameter.find('=');
    if (equals == kNone || toLower(std::string(trimmed(parameter.substr(0, equals)))) != "charset")
      continue;
    std::string_view value = trimmed(parameter.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return "";
}

}  // namespace qv
