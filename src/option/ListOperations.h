#pragma once

#include <algorithm>
#include <iostream>
#include <string_view>

#include "common/Model.h"
#include "option/OptionKind.h"
#include "option/OptionList.h"

// The patterns of OptionList.h, for any class with a `kList`. For use inside this library.

namespace qv {

template <class List>
using EntryOf = typename decltype(List::kList)::EntryType;

template <class List>
using EntrySpan = std::span<const EntryOf<List>>;

/// Prints why an operation is refused and gives its result.
inline bool refuseAloud(std::string_view reason) {
  std::cout << reason << std::endl;
  return false;
}

/// Whether n is a count, and every array has that many entries.
bool haveEntries(int n, const auto&... arrays) { return n >= 0 && ((n <= sizeOf(arrays)) && ...); }

/// The declared entries of a list, which has none when it is absent.
template <class List>
auto entriesOf(List* list) {
  using Span = decltype(std::span(list->*List::kList.entries));
  return list ? declaredEntries(list->*List::kList.count, list->*List::kList.entries) : Span();
}

template <class List>
int countOf(const List* list, int absent) {
  return list ? list->*List::kList.count : absent;
}

/// Null when there is no entry k.
template <class Entry>
Entry* entryAt(std::span<Entry> entries, int k) {
  return hasIndex(entries, k) ? &entries[k] : nullptr;
}

/// Declares n entries and makes them with their defaults; none for a negative n.
template <class Entry>
void resetEntries(int& count, std::vector<Entry>& entries, int n) {
  entries = std::vector<Entry>(std::max(n, 0));
  count = n;
}

template <class List>
void resetEntries(List& list, int n) {
  resetEntries(list.*List::kList.count, list.*List::kList.entries, n);
}

template <class List>
bool addEntry(List& list, EntryOf<List> entry) {
  appendEntry(list.*List::kList.count, list.*List::kList.entries, std::move(entry));
  return true;
}

template <class List>
bool addIndexedEntry(List& list, const OptionKind& kind, EntryOf<List> entry) {
  return kind.accepts(entry.idx) ? addEntry(list, std::move(entry)) : refuseAloud(kind.wrongSign);
}

template <class List>
bool setEntries(List& list, int n, EntrySpan<List> entries) {
  constexpr auto kList = List::kList;
  const bool used = !(list.*kList.entries).empty();
  if constexpr (kList.usedName != nullptr) {
    if (used) return refuseAloud(std::string(kList.usedName) + " array previously used.");
    if (n < 0) {
      return refuseAloud(std::string("length of ") + kList.lengthName +
                         " array cannot be negative.");
    }
  }
  if (used || !haveEntries(n, entries)) return false;
  replaceEntries(list.*kList.count, list.*kList.entries, entries.first(n));
  return true;
}

/// For entries that are lists themselves: one with a negative count refuses them all.
template <class List>
bool setNestedEntries(List& list, int n, EntrySpan<List> entries, std::string_view negativeCount) {
  if (!setEntries(list, n, entries)) return false;
  if (std::all_of(entries.begin(), entries.begin() + n,
                  [](const auto& entry) { return countOf(&entry, 0) >= 0; })) {
    return true;
  }
  resetEntries(list, 0);
  return refuseAloud(negativeCount);
}

/// For entries made of an index, a name and the values, in that order.
template <class List>
bool setEntriesFromArrays(List& list, int n, IndexSpan idx, TextSpan name, auto... values) {
  auto& entries = list.*List::kList.entries;
  if (!entries.empty() || !haveEntries(n, idx, name, values...)) return false;
  entries.reserve(n);
  for (int k = 0; k < n; ++k) entries.push_back({idx[k], name[k], values[k]...});
  list.*List::kList.count = n;
  return true;
}

/// Empties a list and has it set anew, possibly from its own earlier entries.
template <class List>
bool replaceList(List& list, bool (List::*set)(int, EntrySpan<List>), int n,
                 EntrySpan<List> entries) {
  const auto earlier = std::exchange(list.*List::kList.entries, {});
  list.*List::kList.count = 0;
  return (list.*set)(n, entries);
}

/// A small index for a random entry.
inline int drawIndex(const OptionKind& kind) {
  if (!kind.numberedDownward) return drawCount();
  return QVRand() <= 0.5 ? -1 : -2;
}

}  // namespace qv
