#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Random content for test documents, behind every `setRandom(density, conformant)`. The density is
// the chance that an optional item is filled. Unless `conformant` is set, texts may leave their
// vocabularies and counts may disagree with their entries. The generator is rand(), never seeded
// here, so every run draws the same documents.

namespace qv {

inline constexpr const char* kRandomString = "random string";

/// Uniform in [0, 1].
double QVRand();

/// A whole number from `lower` to `upper`; bounds in the wrong order are taken the other way.
double QViRand(int lower, int upper);

/// True with the chance `density`.
bool drawWithDensity(double density);

/// `least` plus 0 to 3.
int drawCount(int least = 0);

/// How many entries to make for a list that declares `count`.
int drawEntryCount(int count, bool conformant, int least = 0);

/// 3.14156 or 2.71828.
double drawValue();

/// One of two valid words; unless `conformant`, also the empty text or the invalid word.
std::string drawWord(bool conformant, std::string_view first, std::string_view second,
                     std::string_view invalid);

/// Sets each text, with density, to kRandomString.
template <class... Texts>
void fillTexts(double density, Texts&... texts) {
  ((drawWithDensity(density) ? void(texts = kRandomString) : void()), ...);
}

/// Replaces each part, with density, by a new one that fills itself.
template <class... Parts>
void fillParts(double density, bool conformant, std::optional<Parts>&... parts) {
  ((drawWithDensity(density) ? void(parts.emplace().setRandom(density, conformant)) : void()), ...);
}

/// Draws a list's count and makes its entries: texts, or records that fill themselves (and are
/// given the further arguments).
template <class Entry, class... More>
void fillList(double density, bool conformant, int least, int& count, std::vector<Entry>& entries,
              More... more) {
  count = drawCount(least);
  entries = std::vector<Entry>(drawEntryCount(count, conformant, least));
  for (Entry& entry : entries) {
    if constexpr (std::is_same_v<Entry, std::string>) {
      entry = kRandomString;
    } else if constexpr (requires { entry.has_value(); }) {
      entry.emplace().setRandom(density, conformant, more...);
    } else {
      entry.setRandom(density, conformant, more...);
    }
  }
}

}  // namespace qv
