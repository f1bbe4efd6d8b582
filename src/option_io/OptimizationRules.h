/*
 * Gathers in constant tables what differs between the sections and lists of the optimization part,
 * so that one set of actions can serve them. A SectionRule is chosen when a section begins and a
 * ValueListRule when a list begins; both pair messages with pointers to the QVOption functions to
 * call. The parser's actions fill Entries, and the store function of the list's rule passes the
 * arrays on. Rules are held by address during parsing, which works because these constants live as
 * long as the program.
 */
#pragma once

#include "option/QVOption.h"
#include "option_io/Attributes.h"

// The sections and lists of the optimization part: where each is stored, and the messages that
// refuse it.

namespace qv::qvol {

/// All that differs between <variables>, <objectives> and <constraints>.
struct SectionRule {
  // Tells the setters that serve all sections, those for basis status and enumerations, which
  // section is meant.
  int object;  ///< An ObjectKind.
  // Decides which sign an index may have and translates between an index and its position from 0.
  const OptionKind& kind;

  // The number of variables, objectives or constraints, and the indexes that it allows.
  const IntegerRule& dimensionAttribute;
  // A negative result switches off the upper limit in readIdx.
  int (QVOption::*getDimension)() const;
  // Returns false to refuse the number, which is then reported with dimensionRefused.
  bool (QVOption::*setDimension)(int n);
  const char* dimensionRefused;
  const char* wrongSign;
  const char* beyondDimension;
  const char* idxMissing;  ///< Null: an entry without idx means the first.
  // Serves every list of entries in the section, whereas a value list brings its own message for
  // too few.
  const char* tooManyEntries;
  const char* tooFewEntries;  ///< In an <other> element.

  // Becomes part of a message: for constraints it starts with "set slacks".
  const char* basisName;
  // A plain function pointer, so the type of the section's member does not have to appear in this
  // struct.
  void (*makeBasis)(OptimizationOption& optimization);

  // The <other> elements, and the size of each and of each of its entries.
  std::size_t otherSize;
  // Multiplied by the declared number of entries to charge their memory against the size of the
  // document, before the setter is called.
  std::size_t otherEntrySize;
  // Also called with 0, when the section does not give a number.
  bool (QVOption::*setNumberOfOthers)(int n);
  const char* numberOfOthersRefused;
  const char* tooManyOthers;
  // The types of this and the next field come from the setters for variables, so those for
  // objectives and constraints must have exactly the same parameters, or their rules do not
  // compile.
  decltype(&QVOption::setOtherVariableOptionAttributes) setOtherAttributes;
  decltype(&QVOption::setOtherVariableOptionVar) setOtherEntry;
  const char* otherEntryRefused;
};

// The section's member is a template argument, which gives each section a function of its own that
// fits makeBasis. An earlier basis of the section is replaced by an empty one.
template <auto kSection>
void makeBasisOf(OptimizationOption& optimization) {
  ensure(optimization.*kSection).initialBasisStatus.emplace();
}

// Designated initializers must follow the order of the fields. A pointer left out would be null,
// and a null idxMissing has a meaning of its own, so a new field needs a value in all three rules.
inline constexpr SectionRule kVariables = {
    .object = ObjectKind::variables,
    .kind = kVariableOptions,
    .dimensionAttribute = kNumberOfVariables,
    .getDimension = &QVOption::getNumberOfVariables,
    .setDimension = &QVOption::setNumberOfVariables,
    .dimensionRefused = "setNumberOfVariables failed",
    .wrongSign = "variable index must be nonnegative",
    .beyondDimension = "variable index exceeds upper limit",
    .idxMissing = "<var> element must have idx attribute",
    .tooManyEntries = "more <var> elements than specified",
    .tooFewEntries = "fewer <var> elements than specified",
    .basisName = "variables",
    .makeBasis = makeBasisOf<&OptimizationOption::variables>,
    .otherSize = sizeof(OtherVariableOption),
    .otherEntrySize = sizeof(OtherVarOption),
    .setNumberOfOthers = &QVOption::setNumberOfOtherVariableOptions,
    .numberOfOthersRefused = "setNumberOfOtherVariableOptions failed",
    .tooManyOthers = "more <otherVariableOptions> than specified",
    .setOtherAttributes = &QVOption::setOtherVariableOptionAttributes,
    .setOtherEntry = &QVOption::setOtherVariableOptionVar,
    .otherEntryRefused = "set other variable option <var> element failed"};

// Objective indexes are negative, so the limit is tested on the position and not on the index
// itself. This is the one section where idx may be left out.
inline constexpr SectionRule kObjectives = {
    .object = ObjectKind::objectives,
    .kind = kObjectiveOptions,
    .dimensionAttribute = kNumberOfObjectives,
    .getDimension = &QVOption::getNumberOfObjectives,
    .setDimension = &QVOption::setNumberOfObjectives,
    .dimensionRefused = "setNumberOfObjectives failed",
    .wrongSign = "objective index must be negative",
    .beyondDimension = "objective index exceeds limit",
    .idxMissing = nullptr,
    .tooManyEntries = "more <obj> elements than specified",
    .tooFewEntries = "fewer <obj> elements than specified",
    .basisName = "objectives",
    .makeBasis = makeBasisOf<&OptimizationOption::objectives>,
    .otherSize = sizeof(OtherObjectiveOption),
    .otherEntrySize = sizeof(OtherObjOption),
    .setNumberOfOthers = &QVOption::setNumberOfOtherObjectiveOptions,
    .numberOfOthersRefused = "setNumberOfOtherObjectiveOptions failed",
    .tooManyOthers = "more <otherObjectiveOptions> than specified",
    .setOtherAttributes = &QVOption::setOtherObjectiveOptionAttributes,
    .setOtherEntry = &QVOption::setOtherObjectiveOptionObj,
    .otherEntryRefused = "set other objective option <obj> element failed"};

// Messages about the basis speak of slacks, while the object passed to the setters is still
// constraints.
inline constexpr SectionRule kConstraints = {
    .object = ObjectKind::constraints,
    .kind = kConstraintOptions,
    .dimensionAttribute = kNumberOfConstraints,
    .getDimension = &QVOption::getNumberOfConstraints,
    .setDimension = &QVOption::setNumberOfConstraints,
    .dimensionRefused = "setNumberOfConstraints failed",
    .wrongSign = "constraint index must be nonnegative",
    .beyondDimension = "constraint index exceeds upper limit",
    .idxMissing = "<con> element must have idx attribute",
    .tooManyEntries = "more <con> elements than specified",
    .tooFewEntries = "fewer <con> elements than specified",
    .basisName = "slacks",
    .makeBasis = makeBasisOf<&OptimizationOption::constraints>,
    .otherSize = sizeof(OtherConstraintOption),
    .otherEntrySize = sizeof(OtherConOption),
    .setNumberOfOthers = &QVOption::setNumberOfOtherConstraintOptions,
    .numberOfOthersRefused = "setNumberOfOtherConstraintOptions failed",
    .tooManyOthers = "more <otherConstraintOptions> than specified",
    .setOtherAttributes = &QVOption::setOtherConstraintOptionAttributes,
    .setOtherEntry = &QVOption::setOtherConstraintOptionCon,
    .otherEntryRefused = "set other constraint option <con> element failed"};

/// A list of <var>, <obj> or <con> entries that one setter takes whole.
struct ValueListRule {
  // For a list that ends without a single entry; tooFew is for one that stops short of its count.
  const char* none;
  const char* tooFew;
  const char* refused;
  // False makes endValueList fail with the message in refused. Called only once the list is
  // complete, so the declared count matches the arrays.
  bool (*store)(QVOption& option, const Data& data);
};

/// Calls a setter that takes the count, the indexes, these arrays and the names.
template <auto kSetter, auto... kArrays>
bool storeWith(QVOption& option, const Data& data) {
  // The arrays expand in the order of the template arguments: kInitialObjectiveBounds calls its
  // setter with the count, indexes, lbValues, ubValues and names. Swapping two arrays of the same
  // type would still compile.
  const Entries& entries = data.entries;
  return (option.*kSetter)(data.list.declaredCount, entries.indexes, entries.*kArrays...,
                           entries.names);
}

// Reads Entries::values, so its entries have to end with endValueEntry, which fills that array.
inline constexpr ValueListRule kInitialVariableValues = {
    "<initialVariableValues>: expected at least one <var> element",
    "<initialVariableValues>: fewer <var> elements than specified",
    "set <initialVariableValues> failed", storeWith<&QVOption::setInitVarValues, &Entries::values>};

// Stores the values as text, so its entries have to end with endStringEntry; no number is made of
// them.
inline constexpr ValueListRule kInitialVariableValuesString = {
    "expected at least one <var> element",
    "too few initial values in <initialVariableValuesString> element",
    "set <initialVariableValuesString> failed",
    storeWith<&QVOption::setInitVarValuesString, &Entries::texts>};

inline constexpr ValueListRule kIntegerVariableBranchingWeights = {
    "expected at least one <var> element", "fewer <var> elements than specified",
    "set <integerVariableBranchingWeights> failed",
    storeWith<&QVOption::setIntegerVariableBranchingWeights, &Entries::values>};

// Has a function of its own because the setter also takes the index and weight of the set, which
// checkSos put into data. It runs once for each <sos>, not once for the whole list. Both messages
// are the same, so an empty set is reported as one with too few entries.
inline constexpr ValueListRule kSosWeights = {
    "fewer <var> elements than specified", "fewer <var> elements than specified",
    "error processing SOS branching weights", [](QVOption& option, const Data& data) {
      return option.setAnotherSOSVariableBranchingWeight(data.sosIdx, data.list.declaredCount,
                                                         data.groupWeight, data.entries.indexes,
                                                         data.entries.values, data.entries.names);
    }};

inline constexpr ValueListRule kInitialObjectiveValues = {
    "<initialObjectiveValues>: expected at least one <obj> element",
    "<initialObjectiveValues>: fewer <obj> elements than specified",
    "set <initialObjectiveValues> failed",
    storeWith<&QVOption::setInitObjValues, &Entries::values>};

// Takes two arrays, which addBounds fills together, so that each index has a lower and an upper
// bound, NaN where one was not given.
inline constexpr ValueListRule kInitialObjectiveBounds = {
    "<initialObjectiveBounds>: expected at least one <obj> element",
    "<initialObjectiveBounds>: fewer <obj> elements than specified",
    "set <initialObjectiveBounds> failed",
    storeWith<&QVOption::setInitObjBounds, &Entries::lbValues, &Entries::ubValues>};

inline constexpr ValueListRule kInitialConstraintValues = {
    "<initialConstraintValues>: expected at least one <con element",
    "<initialConstraintValues>: fewer <con> elements than specified",
    "set <initialConstraintValues> failed",
    storeWith<&QVOption::setInitConValues, &Entries::values>};

// Uses the same two arrays as the objective bounds, filled here by endDualEntry.
inline constexpr ValueListRule kInitialDualValues = {
    "<initialDualValues>: expected at least one <con> element",
    "<initialDualValues>: fewer <con> elements than specified", "set <initialDualValues> failed",
    storeWith<&QVOption::setInitDualValues, &Entries::lbValues, &Entries::ubValues>};

}  // namespace qv::qvol
