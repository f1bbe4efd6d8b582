#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/Model.h"
#include "result/OptimizationResult.h"
#include "result/RunParts.h"

// Internal: one way to handle all the lists of a result, whatever their members are called.
//
// A holder is a class with a list. Its count and its entries may disagree, so an entry exists only
// where both allow it. Functions that take a pointer pass on null for "absent", which lets an
// accessor spell out its path without testing each step.

namespace qv::results {

template <class Holder, class Place>
struct ListLayout {
  int Holder::*count;
  std::vector<Place> Holder::*places;
  std::string_view countAttribute;
  std::string_view entryElement;
  /// What a range error calls a position in the list.
  std::string_view positionName;
};

template <class Holder, class Place, class... Names>
ListLayout(int Holder::*, std::vector<Place> Holder::*, Names...) -> ListLayout<Holder, Place>;

constexpr auto layoutOf(const OtherResults&) {
  return ListLayout{&OtherResults::numberOfOtherResults, &OtherResults::other,
                    "numberOfOtherResults", "other", "idx"};
}
constexpr auto layoutOf(const GeneralStatus&) {
  return ListLayout{&GeneralStatus::numberOfSubstatuses, &GeneralStatus::substatus,
                    "numberOfSubstatuses", "substatus", "idx"};
}
constexpr auto layoutOf(const TimingInformation&) {
  return ListLayout{&TimingInformation::numberOfTimes, &TimingInformation::time, "numberOfTimes",
                    "time", "idx"};
}
constexpr auto layoutOf(const OptimizationResult&) {
  return ListLayout{&OptimizationResult::numberOfSolutions, &OptimizationResult::solution,
                    "numberOfSolutions", "solution", "solIdx"};
}
constexpr auto layoutOf(const OptimizationSolutionStatus&) {
  return ListLayout{&OptimizationSolutionStatus::numberOfSubstatuses,
                    &OptimizationSolutionStatus::substatus, "numberOfSubstatuses", "substatus",
                    "solution substatus index"};
}
constexpr auto layoutOf(const VariableValues&) {
  return ListLayout{&VariableValues::numberOfVar, &VariableValues::var, "numberOfVar", "var",
                    "varIdx"};
}
constexpr auto layoutOf(const VariableValuesString&) {
  return ListLayout{&VariableValuesString::numberOfVar, &VariableValuesString::var, "numberOfVar",
                    "var", "varIdx"};
}
constexpr auto layoutOf(const ObjectiveValues&) {
  return ListLayout{&ObjectiveValues::numberOfObj, &ObjectiveValues::obj, "numberOfObj", "obj",
                    "objIdx"};
}
constexpr auto layoutOf(const DualVariableValues&) {
  return ListLayout{&DualVariableValues::numberOfCon, &DualVariableValues::con, "numberOfCon",
                    "con", "conIdx"};
}
constexpr auto layoutOf(const VariableSolution&) {
  return ListLayout{&VariableSolution::numberOfOtherVariableResults, &VariableSolution::other,
                    "numberOfOtherVariableResults", "other", "otherIdx"};
}
constexpr auto layoutOf(const ObjectiveSolution&) {
  return ListLayout{&ObjectiveSolution::numberOfOtherObjectiveResults, &ObjectiveSolution::other,
                    "numberOfOtherObjectiveResults", "other", "otherIdx"};
}
constexpr auto layoutOf(const ConstraintSolution&) {
  return ListLayout{&ConstraintSolution::numberOfOtherConstraintResults, &ConstraintSolution::other,
                    "numberOfOtherConstraintResults", "other", "otherIdx"};
}
constexpr auto layoutOf(const OtherVariableResult&) {
  return ListLayout{&OtherVariableResult::numberOfVar, &OtherVariableResult::var, "numberOfVar",
                    "var", "varIdx"};
}
constexpr auto layoutOf(const OtherObjectiveResult&) {
  return ListLayout{&OtherObjectiveResult::numberOfObj, &OtherObjectiveResult::obj, "numberOfObj",
                    "obj", "objIdx"};
}
constexpr auto layoutOf(const OtherConstraintResult&) {
  return ListLayout{&OtherConstraintResult::numberOfCon, &OtherConstraintResult::con, "numberOfCon",
                    "con", "conIdx"};
}
/// The second list of the three holders above; see enumerationsOf.
constexpr auto layoutOf(const EnumerableResult&) {
  return ListLayout{&EnumerableResult::numberOfEnumerations, &EnumerableResult::enumeration,
                    "numberOfEnumerations", "enumeration", "enumIdx"};
}
constexpr auto layoutOf(const OtherSolutionResults&) {
  return ListLayout{&OtherSolutionResults::numberOfOtherSolutionResults,
                    &OtherSolutionResults::otherSolutionResult, "numberOfOtherSolutionResults",
                    "otherSolutionResult", "otherIdx"};
}
constexpr auto layoutOf(const OtherSolverOutput&) {
  return ListLayout{&OtherSolverOutput::numberOfSolverOutputs, &OtherSolverOutput::solverOutput,
                    "numberOfSolverOutputs", "solverOutput", "otherIdx"};
}
constexpr auto layoutOf(const ItemizedResult&) {
  return ListLayout{&ItemizedResult::numberOfItems, &ItemizedResult::item, "numberOfItems", "item",
                    "itemIdx"};
}

inline EnumerableResult* enumerationsOf(EnumerableResult* other) { return other; }
inline const EnumerableResult* enumerationsOf(const EnumerableResult* other) { return other; }

template <class Holder>
auto& countOf(Holder& holder) {
  return holder.*layoutOf(holder).count;
}

/// A place is an entry, or an optional entry.
template <class Holder>
auto& placesOf(Holder& holder) {
  return holder.*layoutOf(holder).places;
}

/// The places that exist and are counted.
template <class Holder>
auto countedPlaces(const Holder& holder) {
  const std::span places(placesOf(holder));
  return places.first(std::clamp(countOf(holder), 0, sizeOf(places)));
}

template <class Holder>
bool isCounted(const Holder& holder, int position) {
  return position >= 0 && position < countOf(holder);
}

/// The holder, if its list has any places.
template <class Holder>
Holder* unlessEmpty(Holder* holder) {
  return holder && !placesOf(*holder).empty() ? holder : nullptr;
}

template <class Holder>
auto* entryAt(Holder* holder, int position) {
  const bool exists =
      holder && isCounted(*holder, position) && hasIndex(placesOf(*holder), position);
  return exists ? reach(placesOf(*holder)[position]) : nullptr;
}

/// The entry in a place, created with its defaults when the place is empty.
template <class Place>
auto& occupy(Place& place) {
  if constexpr (requires { place.has_value(); }) {
    return ensure(place);
  } else {
    return place;
  }
}

/// Adds default entries until the list has `size` places.
template <class Holder>
void growList(Holder& holder, int size) {
  auto& places = placesOf(holder);
  if (size <= sizeOf(places)) return;
  places.reserve(size);
  while (sizeOf(places) < size) occupy(places.emplace_back());
}

/// Like entryAt, but creates a counted entry that is missing.
template <class Holder>
auto* ensureEntryAt(Holder* holder, int position) {
  const bool counted = holder && isCounted(*holder, position);
  if (counted) growList(*holder, position + 1);
  return counted ? &occupy(placesOf(*holder)[position]) : nullptr;
}

/// Sets the count, keeps the entries and adds those that are missing.
template <class Holder>
bool recountList(Holder* holder, int n) {
  if (!holder || n < 0) return false;
  growList(*holder, n);
  countOf(*holder) = n;
  return true;
}

/// Replaces the entries by n default ones.
template <class Holder>
bool resetList(Holder* holder, int n) {
  if (holder && n >= 0) placesOf(*holder).clear();
  return recountList(holder, n);
}

/// Gives n default entries to a list that has none.
template <class Holder>
bool createList(Holder* holder, int n) {
  return holder && countOf(*holder) <= 0 && placesOf(*holder).empty() && recountList(holder, n);
}

// Single steps on such a path.

template <class Holder, class Member>
auto* partOf(Holder* holder, Member member) {
  return reach(holder, member);
}

template <class Holder, class Part>
Part* ensurePartOf(Holder* holder, std::optional<Part> Holder::*member) {
  return holder ? &ensure(holder->*member) : nullptr;
}

template <class Value>
bool store(Value* target, std::type_identity_t<Value> value) {
  if (target) *target = std::move(value);
  return target != nullptr;
}

template <class Holder, class Member, class Value>
bool store(Holder* holder, Member member, Value value) {
  return store(partOf(holder, member), std::move(value));
}

template <class Holder, class Owner, class Value>
Value fetch(const Holder* holder, Value Owner::*member, std::type_identity_t<Value> absent = {}) {
  return holder ? holder->*member : absent;
}

/// -1 for an absent holder.
template <class Holder>
int fetchCount(const Holder* holder) {
  return holder ? countOf(*holder) : -1;
}

}  // namespace qv::results
