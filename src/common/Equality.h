#pragma once

#include <algorithm>
#include <type_traits>

#include "common/Model.h"
#include "common/Numbers.h"

// Deep comparison. A class offers `bool IsEqual(const T&) const`, usually through equalMembers;
// isEqual extends that to operands that may be absent.

namespace qv {

/// Two absent parts (optionals or pointers) are equal, and so are two NaNs; sequences are compared
/// in order.
template <class T>
bool isEqual(const T& a, const T& b) {
  if constexpr (requires { a.IsEqual(b); }) {
    return a.IsEqual(b);
  } else if constexpr (std::is_floating_point_v<T>) {
    return a == b || (QVIsnan(a) && QVIsnan(b));
  } else if constexpr (requires { *a, static_cast<bool>(a); }) {
    return a && b ? isEqual(*a, *b) : !a && !b;
  } else if constexpr (requires { a.begin(); }) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return isEqual(x, y); });
  } else {
    return a == b;
  }
}

/// Compares the named members in order, up to the first difference.
template <class T, class... Members>
bool equalMembers(const T& a, const T& b, Members... members) {
  return (isEqual(a.*members, b.*members) && ...);
}

/// Compares a list: the counts, then the entries that they declare and that exist.
template <class T, class Count, class Entries>
bool equalLists(const T& a, const T& b, Count count, Entries entries) {
  return a.*count == b.*count &&
         isEqual(declaredEntries(a.*count, a.*entries), declaredEntries(b.*count, b.*entries));
}

}  // namespace qv
