#pragma once

#include <string>
#include <string_view>

#include "common/ErrorClass.h"
#include "result/Kinds.h"
#include "result/Lists.h"
#include "result/QVResult.h"

namespace qv::results {

/// Internal: the way of one getter through a result. What is absent comes back as null; a position
/// outside its list is an ErrorClass that names the getter.
class Lookup {
 public:
  Lookup(const QVResult& result, std::string_view routine) : result_(result), routine_(routine) {}

  /// For the getters that have no answer for an absent part.
  template <class Part>
  const Part& require(const Part* part, std::string_view name) const {
    if (!part) fail(name, " never defined");
    return *part;
  }

  template <class Holder>
  auto* entry(const Holder* holder, int position, std::string_view positionName) const {
    if (holder && !isCounted(*holder, position)) fail(positionName, " is outside of range");
    return entryAt(holder, position);
  }

  template <class Holder>
  auto* entry(const Holder* holder, int position) const {
    return entry(holder, position, holder ? layoutOf(*holder).positionName : "");
  }

  const OptimizationSolution* solution(int solIdx) const {
    const OptimizationResult* solutions = unlessEmpty(reach(result_.optimization));
    if (!solutions) throw ErrorClass("No solution defined");
    return entry(solutions, solIdx);
  }

  template <class Part, class Values>
  const Part* part(const Kind<Part, Values>& kind, int solIdx) const {
    return partOf(solution(solIdx), kind.part);
  }

  template <class Part, class Values>
  const Part& requiredPart(const Kind<Part, Values>& kind, int solIdx) const {
    require(solution(solIdx), "solution");
    return require(part(kind, solIdx), std::string(kind.partElement) + " result");
  }

 private:
  [[noreturn]] void fail(std::string_view subject, std::string_view complaint) const {
    throw ErrorClass(
        std::string(subject).append(complaint).append(" in routine ").append(routine_) + "()");
  }

  const QVResult& result_;
  std::string_view routine_;
};

}  // namespace qv::results
