#include "option/InitialValues.h"

#include "option/ListOperations.h"

namespace qv {
namespace {

bool fillValues(auto& entry, const OptionKind& kind, double density, auto&... values) {
  entry.idx = drawIndex(kind);
  fillTexts(density, entry.name);
  if (drawWithDensity(density)) ((values = drawValue()), ...);
  return true;
}

}  // namespace

template <const OptionKind& kKind, int kUnsetIdx>
bool InitValue<kKind, kUnsetIdx>::IsEqual(const InitValue& that) const {
  return equalMembers(*this, that, &InitValue::idx, &InitValue::name, &InitValue::value);
}

template <const OptionKind& kKind, int kUnsetIdx>
bool InitValue<kKind, kUnsetIdx>::setRandom(double density, bool /*conformant*/) {
  return fillValues(*this, kKind, density, value);
}

template struct InitValue<kVariableOptions, -1>;
template struct InitValue<kObjectiveOptions, -1>;
template struct InitValue<kConstraintOptions, 0>;

bool InitVarValueString::IsEqual(const InitVarValueString& that) const {
  using T = InitVarValueString;
  return equalMembers(*this, that, &T::idx, &T::name, &T::value);
}

bool InitVarValueString::setRandom(double density, bool /*conformant*/) {
  idx = drawIndex(kVariableOptions);
  fillTexts(density, name, value);
  return true;
}

bool InitObjBound::IsEqual(const InitObjBound& that) const {
  using T = InitObjBound;
  return equalMembers(*this, that, &T::idx, &T::name, &T::lbValue, &T::ubValue);
}

bool InitObjBound::setRandom(double density, bool /*conformant*/) {
  return fillValues(*this, kObjectiveOptions, density, lbValue, ubValue);
}

bool InitDualVarValue::IsEqual(const InitDualVarValue& that) const {
  using T = InitDualVarValue;
  return equalMembers(*this, that, &T::idx, &T::name, &T::lbDualValue, &T::ubDualValue);
}

bool InitDualVarValue::setRandom(double density, bool /*conformant*/) {
  return fillValues(*this, kConstraintOptions, density, lbDualValue, ubDualValue);
}

bool InitVariableValues::addVar(int idx, double value) {
  return addIndexedEntry(*this, kVariableOptions, {idx, {}, value});
}

bool InitVariableValues::setVar(int n, std::span<const InitVarValue> entries) {
  return setEntries(*this, n, entries);
}

bool InitVariableValues::setVar(int n, IndexSpan idx, ValueSpan value, TextSpan name) {
  return setEntriesFromArrays(*this, n, idx, name, value);
}

bool InitVariableValuesString::addVar(int idx, std::string value) {
  return addIndexedEntry(*this, kVariableOptions, {idx, {}, std::move(value)});
}

bool InitVariableValuesString::setVar(int n, std::span<const InitVarValueString> entries) {
  return setEntries(*this, n, entries);
}

bool InitVariableValuesString::setVar(int n, IndexSpan idx, TextSpan value, TextSpan name) {
  return setEntriesFromArrays(*this, n, idx, name, value);
}

bool InitObjectiveValues::addObj(int idx, double value) {
  return addIndexedEntry(*this, kObjectiveOptions, {idx, {}, value});
}

bool InitObjectiveValues::setObj(int n, std::span<const InitObjValue> entries) {
  return setEntries(*this, n, entries);
}

bool InitObjectiveValues::setObj(int n, IndexSpan idx, ValueSpan value, TextSpan name) {
  return setEntriesFromArrays(*this, n, idx, name, value);
}

bool InitObjectiveBounds::addObj(int idx, double lbValue, double ubValue) {
  return addIndexedEntry(*this, kObjectiveOptions, {idx, {}, lbValue, ubValue});
}

bool InitObjectiveBounds::setObj(int n, std::span<const InitObjBound> entries) {
  return setEntries(*this, n, entries);
}

bool InitObjectiveBounds::setObj(int n, IndexSpan idx, ValueSpan lbValue, ValueSpan ubValue,
                                 TextSpan name) {
  return setEntriesFromArrays(*this, n, idx, name, lbValue, ubValue);
}

bool InitConstraintValues::addCon(int idx, double value) {
  return addIndexedEntry(*this, kConstraintOptions, {idx, {}, value});
}

bool InitConstraintValues::setCon(int n, std::span<const InitConValue> entries) {
  return setEntries(*this, n, entries);
}

bool InitConstraintValues::setCon(int n, IndexSpan idx, ValueSpan value, TextSpan name) {
  return setEntriesFromArrays(*this, n, idx, name, value);
}

bool InitDualVariableValues::addCon(int idx, double lbDualValue, double ubDualValue) {
  return addIndexedEntry(*this, kConstraintOptions, {idx, {}, lbDualValue, ubDualValue});
}

bool InitDualVariableValues::setCon(int n, std::span<const InitDualVarValue> entries) {
  return setEntries(*this, n, entries);
}

bool InitDualVariableValues::setCon(int n, IndexSpan idx, ValueSpan lbDualValue,
                                    ValueSpan ubDualValue, TextSpan name) {
  return setEntriesFromArrays(*this, n, idx, name, lbDualValue, ubDualValue);
}

}  // namespace qv
