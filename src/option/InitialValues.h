#pragma once

#include "common/Numbers.h"
#include "option/OptionKind.h"
#include "option/OptionList.h"

// The starting point of a solve. Appending checks the sign of the index; setting does not.

namespace qv {

template <const OptionKind& kKind, int kUnsetIdx>
struct InitValue {
  int idx = kUnsetIdx;
  std::string name;
  double value = QVNaN();

  bool IsEqual(const InitValue& that) const;
  bool setRandom(double density, bool conformant);
};

using InitVarValue = InitValue<kVariableOptions, -1>;
using InitObjValue = InitValue<kObjectiveOptions, -1>;
using InitConValue = InitValue<kConstraintOptions, 0>;

struct InitVarValueString {
  int idx = -1;
  std::string name;
  std::string value;

  bool IsEqual(const InitVarValueString& that) const;
  bool setRandom(double density, bool conformant);
};

struct InitObjBound {
  int idx = -1;
  std::string name;
  double lbValue = -QVDBL_MAX;
  double ubValue = QVDBL_MAX;

  bool IsEqual(const InitObjBound& that) const;
  bool setRandom(double density, bool conformant);
};

struct InitDualVarValue {
  int idx = 0;
  std::string name;
  double lbDualValue = 0;
  double ubDualValue = 0;

  bool IsEqual(const InitDualVarValue& that) const;
  bool setRandom(double density, bool conformant);
};

struct InitVariableValues : OptionList<InitVariableValues> {
  int numberOfVar = 0;
  std::vector<InitVarValue> var;

  bool addVar(int idx, double value);
  bool setVar(int n, std::span<const InitVarValue> entries);
  bool setVar(int n, IndexSpan idx, ValueSpan value, TextSpan name);

  static constexpr OptionListLayout kList{&InitVariableValues::numberOfVar,
                                          &InitVariableValues::var, "InitVarValue", "var"};
};

struct InitVariableValuesString : OptionList<InitVariableValuesString> {
  int numberOfVar = 0;
  std::vector<InitVarValueString> var;

  bool addVar(int idx, std::string value);
  bool setVar(int n, std::span<const InitVarValueString> entries);
  bool setVar(int n, IndexSpan idx, TextSpan value, TextSpan name);

  static constexpr OptionListLayout kList{&InitVariableValuesString::numberOfVar,
                                          &InitVariableValuesString::var, "InitVarValueString",
                                          "var"};
};

struct InitObjectiveValues : OptionList<InitObjectiveValues> {
  int numberOfObj = 0;
  std::vector<InitObjValue> obj;

  bool addObj(int idx, double value);
  bool setObj(int n, std::span<const InitObjValue> entries);
  bool setObj(int n, IndexSpan idx, ValueSpan value, TextSpan name);

  static constexpr OptionListLayout kList{&InitObjectiveValues::numberOfObj,
                                          &InitObjectiveValues::obj, "InitObjValue", "obj"};
};

struct InitObjectiveBounds : OptionList<InitObjectiveBounds> {
  int numberOfObj = 0;
  std::vector<InitObjBound> obj;

  bool addObj(int idx, double lbValue, double ubValue);
  bool setObj(int n, std::span<const InitObjBound> entries);
  bool setObj(int n, IndexSpan idx, ValueSpan lbValue, ValueSpan ubValue, TextSpan name);

  static constexpr OptionListLayout kList{&InitObjectiveBounds::numberOfObj,
                                          &InitObjectiveBounds::obj, "InitObjBound", "obj"};
};

struct InitConstraintValues : OptionList<InitConstraintValues> {
  int numberOfCon = 0;
  std::vector<InitConValue> con;

  bool addCon(int idx, double value);
  bool setCon(int n, std::span<const InitConValue> entries);
  bool setCon(int n, IndexSpan idx, ValueSpan value, TextSpan name);

  static constexpr OptionListLayout kList{&InitConstraintValues::numberOfCon,
                                          &InitConstraintValues::con, "InitConValue", "con"};
};

struct InitDualVariableValues : OptionList<InitDualVariableValues> {
  int numberOfCon = 0;
  std::vector<InitDualVarValue> con;

  bool addCon(int idx, double lbDualValue, double ubDualValue);
  bool setCon(int n, std::span<const InitDualVarValue> entries);
  bool setCon(int n, IndexSpan idx, ValueSpan lbDualValue, ValueSpan ubDualValue, TextSpan name);

  static constexpr OptionListLayout kList{&InitDualVariableValues::numberOfCon,
                                          &InitDualVariableValues::con, "InitDualVarValue", "con"};
};

}  // namespace qv
