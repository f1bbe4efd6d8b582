/*
 * Compares two instances part by part, tracing the objects it visits. The IsEqual methods list
 * their members for compare() or compareLists(), which reach nested classes through same() and the
 * pointer form of IsEqual. Comparison stops at the first difference, so the order in which members
 * are listed decides both the trace and where it ends.
 */
#include "instance/Comparison.h"

#include <algorithm>
#include <iostream>

#include "common/Equality.h"
#include "common/Model.h"
#include "instance/QVInstance.h"

namespace qv {
namespace {

void traceStart(std::string_view className) {
  std::cout << "Start comparing in " << className << '\n';
}

/// Whether a member, held as a value or as an optional, is one of the classes that write a trace.
template <class Member>
concept Traced = requires(const Member& member) {
  reach(member)->kClassName;
};

template <class Member>
bool same(const Member& a, const Member& b) {
  // Traced classes go by pointer, so that an absent optional part reaches compareAbsent() instead
  // of being dereferenced.
  if constexpr (Traced<Member>) {
    return IsEqual(reach(a), reach(b));
  } else if constexpr (std::is_floating_point_v<Member>) {
    // The built-in comparison makes a NaN differ even from itself, while equal infinities match.
    return a == b;
  } else {
    return isEqual(a, b);
  }
}

/// Writes the trace line, then compares the members up to the first difference.
template <class Part, class... Members>
bool compare(const Part& a, const Part& b, Members... members) {
  traceStart(Part::kClassName);
  // The fold runs from left to right and stops at the first false, so later members are neither
  // compared nor traced.
  return (same(a.*members, b.*members) && ...);
}

/// Compares the entries that the count declares.
template <class Entry>
bool sameEntries(int count, const std::vector<Entry>& a, const std::vector<Entry>& b) {
  const auto first = declaredEntries(count, a);
  const auto second = declaredEntries(count, b);
  // Given both ends, std::equal reports ranges of different length as unequal instead of reading
  // past the shorter one.
  return std::equal(first.begin(), first.end(), second.begin(), second.end(), same<Entry>);
}

template <class List, class Entries>
bool compareLists(const List& a, const List& b, int List::*count, Entries entries) {
  // The counts must be compared first, since the count of `a` then serves for both lists. Counts
  // of 3 and 4 end the comparison before any entry is visited.
  return compare(a, b, count) && sameEntries(a.*count, a.*entries, b.*entries);
}

}  // namespace

// Meant for calls with at least one object absent. Two absent objects are equal and leave only the
// start line; a single absent one adds a line telling which it is.
bool compareAbsent(std::string_view className, bool firstPresent, bool secondPresent) {
  traceStart(className);
  if (secondPresent) std::cout << "First object is NULL, second is not\n";
  if (firstPresent) std::cout << "Second object is NULL, first is not\n";
  return !firstPresent && !secondPresent;
}

bool QVInstance::IsEqual(const QVInstance& other) const {
  return compare(*this, other, &QVInstance::instanceHeader, &QVInstance::instanceData);
}

bool InstanceHeader::IsEqual(const InstanceHeader& other) const {
  return compare(*this, other, &InstanceHeader::name, &InstanceHeader::source,
                 &InstanceHeader::description);
}

bool InstanceData::IsEqual(const InstanceData& other) const {
  return compare(*this, other, &InstanceData::variables, &InstanceData::objectives,
                 &InstanceData::constraints, &InstanceData::linearConstraintCoefficients,
                 &InstanceData::quadraticCoefficients, &InstanceData::nonlinearExpressions);
}

bool Variables::IsEqual(const Variables& other) const {
  return compareLists(*this, other, &Variables::numberOfVariables, &Variables::var);
}

bool Variable::IsEqual(const Variable& other) const {
  return compare(*this, other, &Variable::lb, &Variable::ub, &Variable::type, &Variable::name);
}

bool Objectives::IsEqual(const Objectives& other) const {
  return compareLists(*this, other, &Objectives::numberOfObjectives, &Objectives::obj);
}

bool Objective::IsEqual(const Objective& other) const {
  // The coefficient count is checked in this first group, so that it holds for both lists in
  // sameEntries(). The weight goes straight to isEqual() rather than through same(), which lets
  // two NaN weights match.
  return compare(*this, other, &Objective::name, &Objective::maxOrMin, &Objective::constant,
                 &Objective::numberOfObjCoef) &&
         isEqual(weight, other.weight) && sameEntries(numberOfObjCoef, coef, other.coef);
}

bool ObjCoef::IsEqual(const ObjCoef& other) const {
  return compare(*this, other, &ObjCoef::idx, &ObjCoef::value);
}

bool Constraints::IsEqual(const Constraints& other) const {
  return compareLists(*this, other, &Constraints::numberOfConstraints, &Constraints::con);
}

bool Constraint::IsEqual(const Constraint& other) const {
  return compare(*this, other, &Constraint::name, &Constraint::constant, &Constraint::lb,
                 &Constraint::ub);
}

bool LinearConstraintCoefficients::IsEqual(const LinearConstraintCoefficients& other) const {
  using Matrix = LinearConstraintCoefficients;
  // The number of values comes first, so matrices of different size are told apart before any
  // array is looked at.
  return compare(*this, other, &Matrix::numberOfValues, &Matrix::start, &Matrix::rowIdx,
                 &Matrix::colIdx, &Matrix::value);
}

bool QuadraticCoefficients::IsEqual(const QuadraticCoefficients& other) const {
  // Terms are matched by position: the same terms in another order count as a difference.
  return compareLists(*this, other, &QuadraticCoefficients::numberOfQuadraticTerms,
                      &QuadraticCoefficients::qTerm);
}

bool QuadraticTerm::IsEqual(const QuadraticTerm& other) const {
  // The two variable indexes are compared in their places, so a term with idxOne 1 and idxTwo 2
  // differs from one with 2 and 1.
  return compare(*this, other, &QuadraticTerm::idx, &QuadraticTerm::idxOne, &QuadraticTerm::idxTwo,
                 &QuadraticTerm::coef);
}

bool NonlinearExpressions::IsEqual(const NonlinearExpressions& other) const {
  return compareLists(*this, other, &NonlinearExpressions::numberOfNonlinearExpressions,
                      &NonlinearExpressions::nl);
}

bool Nl::IsEqual(const Nl& other) const {
  // The index precedes the tree, so expressions with different indexes are told apart without
  // going through their trees.
  return compare(*this, other, &Nl::idx, &Nl::expressionTree);
}

}  // namespace qv
