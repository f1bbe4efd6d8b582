#pragma once

#include <tuple>

#include "common/ErrorClass.h"
#include "option/ListOperations.h"
#include "option/QVOption.h"

// The ways from a document to the four parts of its optimization part, which are told apart by
// their types. For use inside this library.

namespace qv {

template <class Part>
constexpr auto kPartMember = std::get<std::optional<Part> OptimizationOption::*>(
    std::tuple(&OptimizationOption::variables, &OptimizationOption::objectives,
               &OptimizationOption::constraints, &OptimizationOption::solverOptions));

template <class Part>
Part& ensurePart(QVOption& option) {
  return ensure(ensure(option.optimization).*kPartMember<Part>);
}

/// Null when the part is absent.
template <class Part>
auto* findPart(auto& option) {
  return reach(option.optimization, kPartMember<Part>);
}

template <class Part, class List>
const List* findList(const QVOption& option, std::optional<List> Part::*list) {
  return reach(option.optimization, kPartMember<Part>, list);
}

/// Calls the action with the optional part that an ObjectKind stands for.
auto visitPart(auto& optimization, int object, const char* routine, auto action) {
  switch (object) {
    case ObjectKind::variables:
      return action(optimization.variables);
    case ObjectKind::objectives:
      return action(optimization.objectives);
    case ObjectKind::constraints:
      return action(optimization.constraints);
    default:
      throw ErrorClass(std::string("target object not implemented in ") + routine);
  }
}

inline bool acceptsAll(const OptionKind& kind, IndexSpan indexes) {
  return std::all_of(indexes.begin(), indexes.end(), [&](int idx) { return kind.accepts(idx); });
}

}  // namespace qv
