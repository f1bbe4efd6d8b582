#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "instance_io/Limits.h"

namespace qv {

/// Fills a vector from elements that each stand for `mult` entries. Until `expand` the vector holds
/// only the first entry of each run, so a list that proves faulty has cost no more than its text.
template <class Entry>
class Runs {
 public:
  /// Entries that are no numbers are repeated as they are.
  using Increment = std::conditional_t<std::is_arithmetic_v<Entry>, Entry, int>;

  /// Reserves the declared number of entries, or as many as the rest of the text can spell out.
  Runs(std::vector<Entry>& entries, long long declared, std::size_t textLength)
      : entries_(entries) {
    constexpr std::size_t kShortestElement = sizeof("<var/>") - 1;
    entries_.reserve(std::min<std::size_t>(declared, textLength / kShortestElement));
  }

  /// The number of entries that the runs stand for.
  long long size() const { return std::ssize(entries_) + repeats_; }

  /// Makes the vector's last entry the first of a run.
  void repeatLast(int mult, Increment incr = 0) {
    if (mult > 1) runs_.push_back({entries_.size() - 1, mult, incr});
    repeats_ += mult - 1;
  }

  void expand() {
    if (runs_.empty()) return;
    requireMemory(static_cast<double>(size()) * sizeof(Entry));
    std::size_t from = entries_.size();
    entries_.resize(size());
    // From the back, where the new room is.
    auto to = entries_.end();
    for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) {
      const auto first = entries_.begin() + run->position;
      to = std::move_backward(first + 1, entries_.begin() + from, to);
      for (int k = run->mult - 1; k > 0; --k) *--to = advanced(*first, k, run->incr);
      from = run->position + 1;
    }
    runs_.clear();
    repeats_ = 0;
  }

 private:
  struct Run {
    std::size_t position;
    int mult;
    Increment incr;
  };

  static Entry advanced(const Entry& first, long long steps, Increment incr) {
    if constexpr (std::is_floating_point_v<Entry>) {
      return incr == 0 ? first : clampInfinity(first + steps * incr);
    } else if constexpr (std::is_integral_v<Entry>) {
      return first + steps * incr;
    } else {
      return first;
    }
  }

  std::vector<Entry>& entries_;
  std::vector<Run> runs_;
  long long repeats_ = 0;
};

}  // namespace qv
