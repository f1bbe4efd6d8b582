#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/Equality.h"
#include "common/Random.h"

// The lists of the option document. Each is a declared count and a vector under the names that
// QVoL gives them, and their operations follow three patterns:
//
//   addX(fields...)      appends one entry, in amortised constant time
//   setX(n, entries)     copies the first n entries into a list that has none yet
//   setX(n, arrays...)   the same from one array for each field
//
// A refusal returns false and leaves the list as it was. The first two patterns print their reason
// on standard output; an array with fewer than n entries is always refused silently.

namespace qv {

using IndexSpan = std::span<const int>;
using ValueSpan = std::span<const double>;
using TextSpan = std::span<const std::string>;

/// Where a class keeps its list, for code that handles any of them. Every such class has one as
/// its `kList`.
template <class Holder, class Entry>
struct OptionListLayout {
  using EntryType = Entry;

  int Holder::*count;
  std::vector<Entry> Holder::*entries;
  const char* usedName;    ///< "... array previously used."; null for a list that refuses silently
  const char* lengthName;  ///< "length of ... array cannot be negative."

  constexpr OptionListLayout(int Holder::*count, std::vector<Entry> Holder::*entries,
                             const char* usedName, const char* lengthName)
      : count(count), entries(entries), usedName(usedName), lengthName(lengthName) {}
};

/// Equality and random filling of a class that is nothing but a list.
template <class Self>
struct OptionList {
  bool IsEqual(const Self& that) const {
    return equalLists(static_cast<const Self&>(*this), that, Self::kList.count,
                      Self::kList.entries);
  }

  bool setRandom(double density, bool conformant) {
    auto& self = static_cast<Self&>(*this);
    fillList(density, conformant, 1, self.*Self::kList.count, self.*Self::kList.entries);
    return true;
  }
};

}  // namespace qv
