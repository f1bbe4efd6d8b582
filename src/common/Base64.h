#pragma once

#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// Base64 of RFC 4648: the standard alphabet, "=" padding, no line breaks.
class Base64 {
 public:
  static std::string encodeb64(std::string_view bytes);

  /// Never fails: a character outside the alphabet counts as 63, and decoding ends at a group that
  /// is incomplete or begins with "=" or NUL.
  static std::string decodeb64(std::string_view text);

  static_assert(std::endian::native == std::endian::little, "documents hold little-endian arrays");

  /// The text of an array of numbers as documents carry it.
  template <class T>
  static std::string encodeArray(std::span<const T> numbers) {
    return encodeb64({reinterpret_cast<const char*>(numbers.data()), numbers.size_bytes()});
  }

  /// The whole numbers of type T that the text holds; bytes left over are dropped.
  template <class T>
  static std::vector<T> decodeArray(std::string_view text) {
    const std::string bytes = decodeb64(text);
    std::vector<T> numbers(bytes.size() / sizeof(T));
    if (!numbers.empty()) std::memcpy(numbers.data(), bytes.data(), numbers.size() * sizeof(T));
    return numbers;
  }
};

}  // namespace qv
