#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// What the accessors of the document models are made of.
//
// An optional part is a std::optional. A list is the count that the document declares (numberOfX)
// and a std::vector of the entries. The two agree except in deliberately faulty documents, so code
// reports the count and walks the entries.

namespace qv {

/// The part, created with its defaults when it is absent.
template <class Part>
Part& ensure(std::optional<Part>& part) {
  return part ? *part : part.emplace();
}

/// Follows members down from a part, which may be optional or a pointer like any on the way:
/// `reach(job, &JobOption::maxTime, &TimeSpan::unit)`. Null when one of them is absent.
template <class Part, class... Members>
auto* reach(Part& part, Members... path) {
  if constexpr (requires { *part, static_cast<bool>(part); }) {
    return part ? reach(*part, path...) : nullptr;
  } else if constexpr (sizeof...(path) == 0) {
    return &part;
  } else {
    return [&](auto next, auto... rest) { return reach(part.*next, rest...); }(path...);
  }
}

/// A copy of what `reach` found, or the fixed answer for an absent part.
template <class T>
T valueOr(const T* found, std::type_identity_t<T> absent = T()) {
  return found ? *found : absent;
}

/// The number of entries, as the int that documents count with.
template <class Container>
int sizeOf(const Container& entries) {
  return static_cast<int>(std::size(entries));
}

template <class Container>
bool hasIndex(const Container& entries, int index) {
  return index >= 0 && index < sizeOf(entries);
}

/// The entries that are both declared and held.
auto declaredEntries(int count, auto& entries) {
  return std::span(entries).first(std::clamp(count, 0, sizeOf(entries)));
}

/// Appends to a list and keeps its count in step.
template <class Entry>
Entry& appendEntry(int& count, std::vector<Entry>& entries, std::type_identity_t<Entry> entry) {
  entries.push_back(std::move(entry));
  count = sizeOf(entries);
  return entries.back();
}

/// Replaces the entries of a list by copies and keeps its count in step.
template <class Entry>
void replaceEntries(int& count, std::vector<Entry>& entries,
                    std::type_identity_t<std::span<const Entry>> replacement) {
  entries = std::vector<Entry>(replacement.begin(), replacement.end());
  count = sizeOf(entries);
}

/// Objectives are numbered -1, -2, ...; these convert to and from positions 0, 1, ...
constexpr int objectivePosition(int idx) { return -1 - idx; }
constexpr int objectiveIndex(int position) { return -1 - position; }

/// What the basis-status and enumeration operations address. They take it as an int.
struct ObjectKind {
  enum : int { variables = 1, objectives, constraints };
};

}  // namespace qv
