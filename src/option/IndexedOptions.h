/*
 * Defines one element type and one base struct that serve all three kinds of option. The
 * OptionKind is a template argument of the element, which makes three distinct types of it. The
 * base takes the derived struct as its argument and reaches the kind and the list of elements
 * through it, so a derived struct adds little more than its list and the methods that extend it.
 */
#pragma once

#include "common/GeneralTypes.h"
#include "option/OptionKind.h"
#include "option/OptionList.h"

// Solver-specific options that attach values to single variables, objectives or constraints.

namespace qv {

/// The values for one index, as the texts that the document gives.
template <const OptionKind& kKind>
struct IndexedOptionElement {
  // The index of the first position may differ from kind to kind, so the default is asked of the
  // kind.
  int idx = kKind.indexAt(0);
  std::string name;
  std::string value;
  std::string lbValue;
  std::string ubValue;

  bool IsEqual(const IndexedOptionElement& that) const;
  bool setRandom(double density, bool conformant);
};

using OtherVarOption = IndexedOptionElement<kVariableOptions>;
using OtherObjOption = IndexedOptionElement<kObjectiveOptions>;
using OtherConOption = IndexedOptionElement<kConstraintOptions>;

/// One such option, but for the list of its elements, which `Self` names.
template <class Self>
struct IndexedOption {
  // The declared count, stored apart from the vector; code that edits the vector directly has to
  // adjust it as well.
  int numberOfEnumerations = 0;
  std::string name;
  std::string value;
  std::string solver;
  std::string category;
  // The one text here that does not start empty.
  std::string type = "string";
  std::string description;
  std::vector<OtherOptionEnumeration> enumeration;

  /// Compares the enumerations of variables only.
  bool IsEqual(const Self& that) const;
  bool setRandom(double density, bool conformant);
};

// Passing itself to the base lets IndexedOption use kKind and kList without virtual calls. The
// base can do so only inside method bodies, because this struct is still incomplete when the base
// is instantiated.
struct OtherVariableOption : IndexedOption<OtherVariableOption> {
  int numberOfVar = 0;
  std::vector<OtherVarOption> var;

  bool addVar(int idx, std::string value, std::string lbValue, std::string ubValue);
  bool setVar(int n, std::span<const OtherVarOption> elements);

  static constexpr const OptionKind& kKind = kVariableOptions;
  static constexpr OptionListLayout kList{&OtherVariableOption::numberOfVar,
                                          &OtherVariableOption::var, "OtherVarOption", "<var>"};
};

struct OtherObjectiveOption : IndexedOption<OtherObjectiveOption> {
  int numberOfObj = 0;
  std::vector<OtherObjOption> obj;

  bool addObj(int idx, std::string value, std::string lbValue, std::string ubValue);
  bool setObj(int n, std::span<const OtherObjOption> elements);

  // Has to name the same kind as the element type in obj, or indexes and messages would follow
  // another kind than the elements.
  static constexpr const OptionKind& kKind = kObjectiveOptions;
  static constexpr OptionListLayout kList{&OtherObjectiveOption::numberOfObj,
                                          &OtherObjectiveOption::obj, "OtherObjOption", "<obj>"};
};

struct OtherConstraintOption : IndexedOption<OtherConstraintOption> {
  int numberOfCon = 0;
  std::vector<OtherConOption> con;

  bool addCon(int idx, std::string value, std::string lbValue, std::string ubValue);
  bool setCon(int n, std::span<const OtherConOption> elements);

  static constexpr const OptionKind& kKind = kConstraintOptions;
  static constexpr OptionListLayout kList{&OtherConstraintOption::numberOfCon,
                                          &OtherConstraintOption::con, "OtherConOption", "<con>"};
};

}  // namespace qv
