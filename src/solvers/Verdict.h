#pragma once

#include <string_view>

// What a run found out about the problem. Each library's codes are read into a verdict once, in one
// function per library; what decides anything is the verdict's kind, never the words beside it.

namespace qv {

/// The kinds of verdict that the drivers give, each written as the result's status type of the
/// same name.
enum class Verdict { optimal, locallyOptimal, unbounded, infeasible, feasible, other, error };

/// The result's status type of a verdict.
std::string_view wordOf(Verdict verdict);

/// How a run ended: the verdict, and the description that the result gives with it.
struct SolutionStatus {
  Verdict verdict = Verdict::other;
  std::string_view description;

  bool is(Verdict kind) const { return verdict == kind; }
};

}  // namespace qv
