#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace qv {

/// A closed list of words, matched whole and case-sensitively. Define one with `vocabulary(...)`.
using Vocabulary = std::span<const std::string_view>;

template <class... Words>
constexpr std::array<std::string_view, sizeof...(Words)> vocabulary(Words... words) {
  return {words...};
}

/// The position of the text, counted from 1; 0 when it is not one of the words.
constexpr int positionIn(Vocabulary words, std::string_view text) {
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (words[k] == text) return static_cast<int>(k) + 1;
  }
  return 0;
}

constexpr bool isOneOf(Vocabulary words, std::string_view text) {
  return positionIn(words, text) > 0;
}

// The units that the option and result models accept.

inline constexpr auto StorageUnit =
    vocabulary("byte", "kilobyte", "megabyte", "gigabyte", "terabyte", "petabyte", "exabyte",
               "zettabyte", "yottabyte");

inline constexpr auto CPUSpeedUnit =
    vocabulary("hertz", "kilohertz", "megahertz", "gigahertz", "terahertz", "flops", "kiloflops",
               "megaflops", "gigaflops", "teraflops", "petaflops");

inline constexpr auto TimeUnit =
    vocabulary("tick", "millisecond", "second", "minute", "hour", "day", "week", "month", "year");

}  // namespace qv
