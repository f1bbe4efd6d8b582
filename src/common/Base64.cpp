/*
 * Converts between bytes and Base64 text through a 24-bit group held in one integer, first byte or
 * character in the highest bits. Encoding indexes the alphabet, and decoding uses the inverse
 * table built from it at compile time.
 */
#include "common/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace qv {
namespace {

constexpr std::string_view base64_char_cstr =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr auto kSixBitValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(63);
  for (std::uint8_t value = 0; value < 64; ++value) values[base64_char_cstr[value]] = value;
  return values;
}();

}  // namespace

std::string Base64::encodeb64(std::string_view bytes) {
  // Rounds up to whole groups, prefilled with the padding. Four bytes give 8 characters; the loop
  // overwrites 6 and "==" remains.
  std::string text((bytes.size() + 2) / 3 * 4, '=');
  for (std::size_t in = 0, out = 0; in < bytes.size(); in += 3, out += 4) {
    const std::size_t length = std::min<std::size_t>(3, bytes.size() - in);
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < length; ++k) {
      bits |= static_cast<std::uint8_t>(bytes[in + k]) << (16 - 8 * k);
    }
    for (std::size_t k = 0; k <= length; ++k) {
      text[out + k] = base64_char_cstr[bits >> (18 - 6 * k) & 63];
    }
  }
  return text;
}

std::string Base64::decodeb64(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (; text.size() >= 4 && text[0] != '=' && text[0] != '\0'; text.remove_prefix(4)) {
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k)
      bits = bits << 6 | kSixBitValues[static_cast<std::uint8_t>(text[k])];
    // Padding entered the bits as 63, but only below the bytes kept: "QQ==" yields the single byte
    // "A".
    const int length = text[2] == '=' ? 1 : text[3] == '=' ? 2 : 3;
    for (int k = 0; k < length; ++k) bytes += static_cast<char>(bits >> (16 - 8 * k));
  }
  return bytes;
}

}  // namespace qv
