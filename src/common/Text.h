#pragma once

#include <string>
#include <string_view>

// ASCII character classes. Unlike those of <cctype> they take any char and ignore the locale.

namespace qv {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Blank, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr char toLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string toLower(std::string text) {
  for (char& c : text) c = toLower(c);
  return text;
}

/// The text without white space at either end.
constexpr std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace qv
