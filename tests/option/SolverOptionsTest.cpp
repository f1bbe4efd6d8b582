// Solver options and the other options of variables, objectives and constraints.

#include "OptionTestSupport.h"

namespace qv::test {
namespace {

using testing::ElementsAre;
using Q = QVOption;
using Text = std::string;

// The order of the fields must match kTexts below, whose six letters differ so that two swapped
// arguments are noticed.
Texts textsOf(const auto& option) {
  return {option.name,     option.value, option.solver,
          option.category, option.type,  option.description};
}

const Texts kTexts = {"n", "v", "s", "c", "t", "d"};

TEST(SolverOptions, AreSelectedByExactSolverInDocumentOrder) {
  QVOption option;
  // The optional second argument is passed on as a pack, so leaving it out exercises the default
  // of getSolverOptions itself.
  const auto selected = [&](const char* solver, auto... includeUnassigned) {
    Text names;
    for (const SolverOption* found : option.getSolverOptions(solver, includeUnassigned...))
      names += found->name;
    return names;
  };
  EXPECT_EQ(errorOf([&] { selected(""); }), mustBeDefined("optimization"));
  option.optimization.emplace();
  EXPECT_EQ(errorOf([&] { selected(""); }), mustBeDefined("solverOptions"));
  // An absent list counts as -1, which tells it apart from an empty one with 0.
  EXPECT_EQ(option.getOptionInt("numberOfSolverOptions"), -1);
  // The option is refused for its empty name, but the list is created all the same: the count goes
  // from -1 to 0, and selecting no longer raises an error.
  EXPECT_EQ(refusalOf([&] { return option.setAnotherSolverOption("", "v", "", "", "", ""); }),
            "the name of a solver option cannot be empty.");
  EXPECT_EQ(option.getNumberOfSolverOptions(), 0);
  EXPECT_EQ(selected("", true), "");

  // Names the options a to f in document order, so the selected names can be read as one text: a
  // and f belong to "ipopt", b to no solver, and c, d and e to similar names that must not match.
  char name = 'a';
  for (const char* solver : {"ipopt", "", "IPOPT", "ipopt2", "ip", "ipopt"}) {
    option.setAnotherSolverOption({name++}, "", solver, "", "", "");
  }
  EXPECT_EQ(selected("ipopt", true), "abf");
  // By default an option without a solver is left out, so b is missing.
  EXPECT_EQ(selected("ipopt"), "af");
  // Asking for the empty solver finds b, once, whether or not unassigned options are included.
  EXPECT_EQ(selected("", true), "b");
  EXPECT_EQ(selected("", false), "b");
}

TEST(SolverOptions, AreBuiltInPlaceOrGivenWhole) {
  QVOption option;
  const auto fill = [&](int i, int numberOfItems) {
    return option.setSolverOptionContent(i, numberOfItems, "n", "v", "s", "c", "t", "d",
                                         Texts{"x", "y"});
  };
  // The slots cannot be made before the optimization part exists, and the setter does not create
  // that part.
  EXPECT_FALSE(option.setNumberOfSolverOptions(2));
  option.optimization.emplace();
  EXPECT_FALSE(fill(0, 0));
  EXPECT_FALSE(option.setNumberOfSolverOptions(-1));
  EXPECT_TRUE(option.setNumberOfSolverOptions(2));
  // The number can be set only once here, unlike that of the other options of variables,
  // objectives and constraints.
  EXPECT_FALSE(option.setNumberOfSolverOptions(2));
  // Outside the two slots on either side, then three items announced with two texts given.
  EXPECT_FALSE(fill(-1, 0) || fill(2, 0) || fill(0, 3));
  // Filling a slot again replaces its items: slot 0 goes from two items to a count of -1 with
  // none, slot 1 from two items to "x" alone.
  EXPECT_TRUE(fill(0, 2) && fill(0, -1) && fill(1, 2) && fill(1, 1));
  option.setAnotherSolverOption("n", "v", "s", "c", "t", "d");

  // The argument is a view of the list being replaced, so the setter has to copy the entries
  // first.
  EXPECT_TRUE(option.setSolverOptions(3, option.getAllSolverOptions()));
  const auto all = option.getAllSolverOptions();
  ASSERT_EQ(all.size(), 3);
  for (const SolverOption& each : all) EXPECT_EQ(textsOf(each), kTexts);
  EXPECT_EQ(all[0].numberOfItems, -1);
  EXPECT_THAT(all[0].item, ElementsAre());
  EXPECT_EQ(all[1].numberOfItems, 1);
  EXPECT_THAT(all[1].item, ElementsAre("x"));
  // The refused call still clears the list, as the count of 0 shows.
  EXPECT_EQ(refusalOf([&] { return option.setSolverOptions(-1, {}); }),
            "length of <solverOption> array cannot be negative.");
  EXPECT_EQ(option.getNumberOfSolverOptions(), 0);
}

/// The operations on the other options of one kind of object.
template <class Option>
struct Kind {
  using Element = typename decltype(Option::kList)::EntryType;

  int object;
  const char* part;
  const char* countName;
  int countWhenAbsent;
  // An index that is legal for the kind and one that must be refused. Objectives use negative
  // indexes, so -2 is legal and 0 is not; the others take 3 and refuse -1.
  int idx;
  int wrongIdx;
  bool (Q::*setNumber)(int);
  bool (Q::*setAttributes)(int, int, int, Text, Text, Text, Text, Text, Text);
  bool (Q::*setElement)(int, int, int, Text, Text, Text, Text);
  bool (Q::*append)(Option);
  bool (Q::*replace)(int, std::span<const Option>);
  std::span<const Option> (Q::*getAll)() const;
  std::vector<const Option*> (Q::*select)(std::string_view) const;
  bool (Option::*addElement)(int, Text, Text, Text);
  const char* negativeElements;
  const char* negativeEnumerations;

  // Follows the order the setters need: first the optimization part, then the number of options,
  // then the attributes with their counts, and last the elements and enumerations.
  void checkBuildingInPlace() const {
    SCOPED_TRACE(part);
    QVOption option;
    const auto attributes = [&](int i, int count) {
      return (option.*setAttributes)(i, count, count, "n", "v", "s", "c", "t", "d");
    };
    const auto element = [&](int i, int j, int index) {
      return (option.*setElement)(i, j, index, "n", "v", "l", "u");
    };
    const auto enumeration = [&](int i, int j, int n) {
      // The list always holds a legal index followed by a wrong one, and n says how many are read:
      // 1 succeeds, 2 reaches the wrong index, 3 exceeds the list.
      return option.setOtherOptionEnumeration(object, i, j, n, "v", "d", Ints{idx, wrongIdx});
    };
    EXPECT_FALSE((option.*setNumber)(2) || enumeration(0, 0, 0));
    option.optimization.emplace();
    EXPECT_FALSE(attributes(0, 1) || element(0, 0, idx) || enumeration(0, 0, 0));
    EXPECT_EQ(option.getOptionInt(countName), countWhenAbsent);
    EXPECT_EQ(errorOf([&] { (option.*select)(""); }), mustBeDefined(part));

    // The number may be changed while nothing has been filled in: 3, then 2.
    EXPECT_TRUE((option.*setNumber)(3) && (option.*setNumber)(2));
    // The refused -1 leaves the count at 2, option 2 is out of range, and option 1 has no elements
    // until its attributes are set.
    EXPECT_FALSE((option.*setNumber)(-1) || attributes(2, 1) || element(1, 0, idx));
    EXPECT_EQ(option.getOptionInt(countName), 2);
    EXPECT_TRUE(attributes(1, 2) && element(1, 1, idx) && enumeration(1, 1, 1));
    EXPECT_FALSE(element(1, 2, idx) || element(1, 0, wrongIdx));
    EXPECT_FALSE(enumeration(1, 2, 1) || enumeration(1, 0, -1) || enumeration(1, 0, 2) ||
                 enumeration(1, 0, 3));

    const Option& built = (option.*getAll)()[1];
    // Compares addresses: the selection points at the stored option and not at a copy. Option 0
    // has no solver and so does not match "s".
    EXPECT_THAT((option.*select)("s"), ElementsAre(&built));
    EXPECT_EQ(textsOf(built), kTexts);
    // Element 0 was never accepted and so keeps its defaults; element 1 holds the texts.
    EXPECT_TRUE(
        isEqual(built.*Option::kList.entries, std::vector<Element>{{}, {idx, "n", "v", "l", "u"}}));
    std::vector<OtherOptionEnumeration> enumerations(2);
    enumerations[1].setOtherOptionEnumeration("v", "d", Ints{idx});
    EXPECT_TRUE(isEqual(built.enumeration, enumerations));

    // A count of -1 is accepted here and drops the elements and enumerations set before.
    EXPECT_TRUE(attributes(1, -1));
    EXPECT_EQ(built.*Option::kList.count, -1);
    EXPECT_TRUE((built.*Option::kList.entries).empty() && built.enumeration.empty());
  }

  void checkWholeOptions() const {
    SCOPED_TRACE(part);
    std::vector<Option> given(2);
    EXPECT_TRUE((given[0].*addElement)(idx, "v", "l", "u"));
    EXPECT_THAT(refusalOf([&] { return (given[0].*addElement)(wrongIdx, "", "", ""); }),
                testing::StartsWith("the index of a"));
    // Adding an element takes no name, so that field stays empty, and the refused index adds
    // nothing.
    EXPECT_TRUE(
        isEqual(given[0].*Option::kList.entries, std::vector<Element>{{idx, "", "v", "l", "u"}}));

    QVOption option;
    EXPECT_TRUE((option.*replace)(1, given) && (option.*append)(given[1]));
    EXPECT_TRUE(isEqual(copyOf((option.*getAll)()), given));

    // The count is negative although an entry is present. Replacing accepts this and drops the
    // entry, while appending refuses it for objectives and constraints and accepts it for
    // variables.
    given[1].numberOfEnumerations = -1;
    given[1].enumeration.resize(1);
    EXPECT_TRUE((option.*replace)(2, given));
    EXPECT_EQ(refusalOf([&] { return (option.*append)(given[1]); }), negativeEnumerations);
    for (const Option& each : (option.*getAll)()) EXPECT_TRUE(each.enumeration.empty());

    // Both counts are negative now, and the message is about the elements, so they are checked
    // before the enumerations.
    given[1].*Option::kList.count = -1;
    EXPECT_EQ(refusalOf([&] { return (option.*append)(given[1]); }), negativeElements);
    EXPECT_EQ(refusalOf([&] { return (option.*replace)(2, given); }), negativeElements);
    // One bad option makes the whole replacement fail: the valid first one is not kept, nor are
    // the earlier options.
    EXPECT_EQ(option.getOptionInt(countName), 0);
    EXPECT_EQ(refusalOf([&] { return (option.*replace)(-1, {}); }),
              "length of <other> array cannot be negative.");
  }
};

// The values are matched to the fields of Kind by position, so the two must be kept in the same
// order. The last text shows that appending a variable option with a negative enumeration count
// succeeds.
const Kind<OtherVariableOption> kVariables = {
    1,
    "variables",
    "numberOfOtherVariableOptions",
    0,
    3,
    -1,
    &Q::setNumberOfOtherVariableOptions,
    &Q::setOtherVariableOptionAttributes,
    &Q::setOtherVariableOptionVar,
    &Q::setAnOtherVariableOption,
    &Q::setOtherVariableOptions,
    &Q::getAllOtherVariableOptions,
    &Q::getOtherVariableOptions,
    &OtherVariableOption::addVar,
    "the number of variables in otherVariableOption cannot be negative.",
    "(accepted)"};

const Kind<OtherObjectiveOption> kObjectives = {
    2,
    "objectives",
    "numberOfOtherObjectiveOptions",
    0,
    -2,
    0,
    &Q::setNumberOfOtherObjectiveOptions,
    &Q::setOtherObjectiveOptionAttributes,
    &Q::setOtherObjectiveOptionObj,
    &Q::setAnOtherObjectiveOption,
    &Q::setOtherObjectiveOptions,
    &Q::getAllOtherObjectiveOptions,
    &Q::getOtherObjectiveOptions,
    &OtherObjectiveOption::addObj,
    "the number of objectives in otherObjectiveOption cannot be negative.",
    "the number of enumerations in otherObjectiveOption cannot be negative."};

// The count of an absent constraints part is -1, where the other two kinds give 0.
const Kind<OtherConstraintOption> kConstraints = {
    3,
    "constraints",
    "numberOfOtherConstraintOptions",
    -1,
    3,
    -1,
    &Q::setNumberOfOtherConstraintOptions,
    &Q::setOtherConstraintOptionAttributes,
    &Q::setOtherConstraintOptionCon,
    &Q::setAnOtherConstraintOption,
    &Q::setOtherConstraintOptions,
    &Q::getAllOtherConstraintOptions,
    &Q::getOtherConstraintOptions,
    &OtherConstraintOption::addCon,
    "the number of constraints in otherConstraintOption cannot be negative.",
    "the number of enumerations in otherConstraintOption cannot be negative."};

TEST(IndexedOptions, AreBuiltInPlaceStepByStep) {
  kVariables.checkBuildingInPlace();
  kObjectives.checkBuildingInPlace();
  kConstraints.checkBuildingInPlace();

  QVOption option;
  option.optimization.emplace();
  // An object number other than 1, 2 or 3 is an error, not a plain refusal, even with no options
  // to address.
  EXPECT_EQ(errorOf([&] { option.setOtherOptionEnumeration(7, 0, 0, 0, "", "", {}); }),
            "target object not implemented in setOtherOptionEnumeration");
}

TEST(IndexedOptions, AreGivenWholeUnlessACountIsNegative) {
  kVariables.checkWholeOptions();
  kObjectives.checkWholeOptions();
  kConstraints.checkWholeOptions();
}

}  // namespace
}  // namespace qv::test
