#pragma once

#include <string>
#include <string_view>

#include "option_io/QVoLParserData.h"

// The rules of single attributes. Which element takes which of them is up to the grammar.

namespace qv::qvol {

using Data = QVoLParserData;

template <class Value>
struct AttributeRule {
  std::optional<Value> Attributes::*slot;
  const char* repeated;  ///< For a second occurrence.
};

struct IntegerRule {
  std::optional<int> Attributes::*slot;
  const char* repeated;
  const char* tooSmall = nullptr;  ///< For a value below `least`; null when any will do.
  int least = 0;
};

using TextAttribute = AttributeRule<std::string_view>;
using NumberAttribute = AttributeRule<double>;

// clang-format off
inline constexpr TextAttribute
    kName{&Attributes::name, "only one name attribute allowed for this element"},
    kValue{&Attributes::value, "only one value attribute allowed for this element"},
    kLbValue{&Attributes::lbValue, "only one lb attribute allowed for this element"},
    kUbValue{&Attributes::ubValue, "only one ub attribute allowed for this element"},
    kDescription{&Attributes::description,
                 "only one description attribute allowed for this element"},
    kSolver{&Attributes::solver, "only one solver attribute allowed for this element"},
    kCategory{&Attributes::category, "only one category attribute allowed for this element"},
    kType{&Attributes::type, "only one type attribute allowed for this element"},
    kUnit{&Attributes::unit, "only one unit attribute allowed for this element"},
    kFrom{&Attributes::from, "only one \"from\" attribute allowed"},
    kTo{&Attributes::to, "only one \"to\" attribute allowed"},
    kMakeCopy{&Attributes::makeCopy, "only one \"makeCopy\" attribute allowed"};

inline constexpr NumberAttribute
    kLbDualValue{&Attributes::lbDualValue, kLbValue.repeated},
    kUbDualValue{&Attributes::ubDualValue, kUbValue.repeated},
    kGroupWeight{&Attributes::groupWeight,
                 "only one groupWeight attribute allowed for this element"};

/// The rule of a count. Without a message for it, the grammar admits no second occurrence.
constexpr IntegerRule countRule(const char* negative, const char* repeated = "syntax error") {
  return {&Attributes::countAttribute, repeated, negative};
}

inline constexpr IntegerRule
    kIdx{&Attributes::idx, "only one idx attribute allowed for this element"},
    kSosIdx{&Attributes::sosIdx, "only one sosIdx attribute allowed for this element"},
    kMult{&Attributes::mult, "only one mult attribute allowed", "mult must be positive", 1},
    kIncr{&Attributes::incr, "only one incr attribute allowed"},
    kNumberOfVariables{&Attributes::numberOfVariables,
                       "numberOfVariables attribute previously set",
                       "number of variables cannot be negative"},
    kNumberOfObjectives{&Attributes::numberOfObjectives,
                        "numberOfObjectives attribute previously set",
                        "number of objectives cannot be negative"},
    kNumberOfConstraints{&Attributes::numberOfConstraints,
                         "numberOfConstraints attribute previously set",
                         "number of constraints cannot be negative"},
    kNumberOfEnumerations{&Attributes::numberOfEnumerations,
                          "numberOfEnumerations attribute previously set",
                          "number of <enumeration> elements cannot be negative"},
    kNumberOfVar =
        countRule("number of <var> cannot be negative", "numberOfVar attribute previously set"),
    kNumberOfObj =
        countRule("number of <obj> cannot be negative", "numberOfObj attribute previously set"),
    kNumberOfCon =
        countRule("number of <con> cannot be negative", "numberOfCon attribute previously set"),
    kNumberOfEl =
        countRule("number of <el> cannot be negative", "numberOfEl attribute previously set"),
    kNumberOfItems =
        countRule("number of items cannot be negative", "only one numberOfItems attribute allowed"),
    kNumberOfOtherOptions = countRule("number of other options cannot be negative"),
    kNumberOfJobIDs = countRule("Number of job IDs cannot be negative"),
    kNumberOfPaths = countRule("Number of paths cannot be negative"),
    kNumberOfPathPairs = countRule("Number of path pairs cannot be negative"),
    kNumberOfProcesses = countRule("Number of process IDs cannot be negative"),
    kNumberOfSOS = countRule("number of <sos> elements must be nonnegative"),
    kNumberOfSolverOptions = countRule("number of solver options cannot be negative"),
    kNumberOfOtherVariableOptions =
        countRule("number of other variable options cannot be negative"),
    kNumberOfOtherObjectiveOptions =
        countRule("number of other objective options cannot be negative"),
    kNumberOfOtherConstraintOptions =
        countRule("number of other constraint options cannot be negative");
// clang-format on

/// Checks the attribute and keeps it in `data.attributes`.
void readAttribute(Data& data, const TextAttribute& rule, std::string_view text);
void readAttribute(Data& data, const NumberAttribute& rule, double number);
void readAttribute(Data& data, const IntegerRule& rule, int integer);

/// A copy of an attribute's text, or of the default.
inline std::string textOf(const Attributes::Text& attribute, std::string_view absent = {}) {
  return std::string(attribute.value_or(absent));
}

/// The number that the text begins with; QVDBL_MAX or its negative beyond the range of a double.
double numberOf(const char* text);

/// The value of an INT_NUMBER. It travels as a double, since it may have any number of digits where
/// a number is due.
int integerOf(const Data& data, double number);

}  // namespace qv::qvol
