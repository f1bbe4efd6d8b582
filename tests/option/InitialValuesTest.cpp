// Initial values, bounds, branching weights and the basis.

#include <climits>

#include "OptionTestSupport.h"
#include "option/InitialBasisStatus.h"

namespace qv::test {
namespace {

using testing::ElementsAre;
using testing::IsNan;
using Q = QVOption;

// Variables and constraints count from 0 upwards and objectives from -1 downwards. Position 2 is
// therefore index 2 for a variable but -3 for an objective, and 0 is a wrong index for an
// objective.
const std::string kNegativeVariable = "the index of a variable cannot be negative.";
const std::string kWrongObjective = "the index of an objective must be negative.";
const std::string kNegativeConstraint = "the index of a constraint cannot be negative.";

/// The operations on one list with one number for each index.
template <class Entry>
struct ValueList {
  // Names of the enclosing part and of the list's element, as they appear in the errors for
  // something undefined, followed by the name under which getOptionInt reports the count.
  const char* part;
  const char* element;
  const char* countName;
  bool (Q::*setCounted)(int, IndexSpan, ValueSpan, TextSpan);
  bool (Q::*append)(int, double);
  bool (Q::*setDense)(ValueSpan);
  bool (Q::*setSparse)(int, std::span<const Entry>);
  std::span<const Entry> (Q::*getSparse)() const;
  // Gives one number for each position up to the dimension, or no value when the list does not
  // exist. Unlike getSparse it is not const.
  std::optional<ValueSpan> (Q::*getDense)();
  bool (Q::*setDimension)(int);
  const char* dimensionName;
  Ints idx;  ///< Of the positions 0 to 2, then one of the wrong sign.
  // Expected refusal for an index of the wrong sign, which append checks but setSparse does not.
  std::string wrongSign;
  const char* outOfRange;
  const char* negativeLength;

  // Takes one option through the whole life of a list. The steps build on each other: the errors
  // come first, while the parts are still missing, and each later step starts from the entries
  // that the one before it left.
  void check() const {
    SCOPED_TRACE(element);
    QVOption option;
    // Compares the entries and the separately reported count, so that neither can drift from the
    // other. It throws as long as the list cannot be reached, which the first checks make use of.
    const auto holds = [&](const std::vector<Entry>& expected) {
      return isEqual(copyOf((option.*getSparse)()), expected) &&
             option.getOptionInt(countName) == sizeOf(expected);
    };
    const auto denseError = [&] { return errorOf([&] { (option.*getDense)(); }); };
    // A count of -1 means that there is no list, as opposed to 0 for an empty one.
    EXPECT_EQ(option.getOptionInt(countName), -1);
    EXPECT_EQ(errorOf([&] { holds({}); }), mustBeDefined("optimization"));
    EXPECT_EQ(denseError(),
              '"' + std::string(dimensionName) + "\" must be present to use dense methods");
    (option.*setDimension)(3);
    EXPECT_EQ(option.getOptionInt(dimensionName), 3);
    // Setting the dimension has created the optimization element, so the error now names the part
    // one level further in.
    EXPECT_EQ(errorOf([&] { holds({}); }), mustBeDefined(part));
    // All three parts are created, since this code does not know which one holds the list.
    option.optimization->variables.emplace();
    option.optimization->objectives.emplace();
    option.optimization->constraints.emplace();
    EXPECT_EQ(errorOf([&] { holds({}); }), mustBeDefined(element));
    // With the dimension known and the list missing, the dense getter returns no value instead of
    // throwing.
    EXPECT_FALSE((option.*getDense)());

    // The indices are given out of order and leave out position 1, so that the dense result has to
    // sort them and show a gap.
    EXPECT_TRUE((option.*setCounted)(2, Ints{idx[2], idx[0]}, Doubles{1, 2}, Texts{"a", "b"}));
    // A counted set is refused once a list exists, and the existing entries stay, as the check
    // after the appends shows.
    EXPECT_EQ(refusalOf([&] { return (option.*setCounted)(0, {}, {}, {}); }), "");
    // This index is already in the list. Appending does not replace the earlier entry, so the list
    // holds both.
    EXPECT_TRUE((option.*append)(idx[2], 3));
    EXPECT_EQ(refusalOf([&] { return (option.*append)(idx[3], 4); }), wrongSign);
    EXPECT_TRUE(holds({{idx[2], "a", 1}, {idx[0], "b", 2}, {idx[2], "", 3}}));
    // Position 0 has 2, position 1 was not given and reads as NaN, and position 2 has 3 because
    // the later of its two entries wins over the 1.
    EXPECT_THAT(copyOf((option.*getDense)().value()), ElementsAre(2, IsNan(), 3));
    (option.*setDimension)(2);
    // The dimension is now 2, so the entries for position 2 no longer fit and the getter throws.
    EXPECT_EQ(denseError(), outOfRange);

    // A dense set replaces the old list instead of being refused. Position i gets the matching
    // index and an empty name, and a NaN is stored like any other number.
    EXPECT_TRUE((option.*setDense)(Doubles{0, QVNaN()}));
    EXPECT_TRUE(holds({{idx[0], "", 0}, {idx[1], "", QVNaN()}}));

    // The sparse set takes an index of any size or sign, so the dense getter has to catch it.
    // INT_MIN matters for objectives, whose position comes from a negated index: -INT_MIN does not
    // fit in an int.
    for (const int anyIdx : {idx[3], INT_MIN, INT_MAX}) {
      const std::vector<Entry> entries = {{anyIdx, "c", 5}};
      EXPECT_TRUE((option.*setSparse)(1, entries));
      EXPECT_TRUE(holds(entries));
      EXPECT_EQ(denseError(), outOfRange);
    }
    // The refused call still clears the list, so the entries from the loop are gone afterwards.
    EXPECT_EQ(refusalOf([&] { return (option.*setSparse)(-1, {}); }), negativeLength);
    EXPECT_TRUE(holds({}));
    (option.*setDimension)(0);
    // A dimension of 0 gives a present but empty result, unlike the missing value for a list that
    // does not exist.
    EXPECT_TRUE((option.*getDense)().value().empty());
  }
};

TEST(InitialValues, AreSetAndReadInEveryForm) {
  // The fields are filled by position. Part, element and count name are all plain texts, so the
  // compiler does not notice if two of them are swapped.
  ValueList<InitVarValue>{"variables",
                          "initialVariableValues",
                          "numberOfInitVarValues",
                          &Q::setInitVarValues,
                          &Q::setAnotherInitVarValue,
                          &Q::setInitVarValuesDense,
                          &Q::setInitVarValuesSparse,
                          &Q::getInitVarValuesSparse,
                          &Q::getInitVarValuesDense,
                          &Q::setNumberOfVariables,
                          "numberOfVariables",
                          {0, 1, 2, -1},
                          kNegativeVariable,
                          "Variable index out of range",
                          "length of var array cannot be negative."}
      .check();
  // A negative length is refused here without a message, hence the empty last text.
  ValueList<BranchingWeight>{"variables",
                             "integerVariableBranchingWeights",
                             "numberOfIntegerVariableBranchingWeights",
                             &Q::setIntegerVariableBranchingWeights,
                             &Q::setAnotherIntegerVariableBranchingWeight,
                             &Q::setIntegerVariableBranchingWeightsDense,
                             &Q::setIntegerVariableBranchingWeightsSparse,
                             &Q::getIntegerVariableBranchingWeightsSparse,
                             &Q::getIntegerVariableBranchingWeightsDense,
                             &Q::setNumberOfVariables,
                             "numberOfVariables",
                             {0, 1, 2, -1},
                             kNegativeVariable,
                             "Variable index out of range",
                             ""}
      .check();
  // Positions 0, 1 and 2 are the indices -1, -2 and -3, and the index of the wrong sign is 0.
  ValueList<InitObjValue>{"objectives",
                          "initialObjectiveValues",
                          "numberOfInitObjValues",
                          &Q::setInitObjValues,
                          &Q::setAnotherInitObjValue,
                          &Q::setInitObjValuesDense,
                          &Q::setInitObjValuesSparse,
                          &Q::getInitObjValuesSparse,
                          &Q::getInitObjValuesDense,
                          &Q::setNumberOfObjectives,
                          "numberOfObjectives",
                          {-1, -2, -3, 0},
                          kWrongObjective,
                          "Objective index out of range",
                          "length of obj array cannot be negative."}
      .check();
  ValueList<InitConValue>{"constraints",
                          "initialConstraintValues",
                          "numberOfInitConValues",
                          &Q::setInitConValues,
                          &Q::setAnotherInitConValue,
                          &Q::setInitConValuesDense,
                          &Q::setInitConValuesSparse,
                          &Q::getInitConValuesSparse,
                          &Q::getInitConValuesDense,
                          &Q::setNumberOfConstraints,
                          "numberOfConstraints",
                          {0, 1, 2, -1},
                          kNegativeConstraint,
                          "Constraint index out of range",
                          "length of con array cannot be negative."}
      .check();
}

TEST(InitialValues, ARefusedCountedSetLeavesAnEmptyListThatBarsTheNext) {
  // The first case has a negative count. The second asks for two entries but brings a single
  // value, although indices and names are long enough.
  for (const int n : {-1, 2}) {
    QVOption option;
    EXPECT_EQ(refusalOf([&] {
                return option.setInitObjValues(n, Ints{-1, -2}, Doubles{1}, Texts(2));
              }),
              "");
    // The count is 0 and not -1, so the refused call has created the list. That is why the correct
    // call after it is refused too.
    EXPECT_EQ(option.getNumberOfInitObjValues(), 0);
    EXPECT_FALSE(option.setInitObjValues(1, Ints{-1}, Doubles{1}, Texts(1)));
  }
}

TEST(InitialValues, EmptyTextsAreLeftOutOfADenseSet) {
  QVOption option;
  option.setNumberOfVariables(3);
  option.setInitVarValuesString(1, Ints{1}, Texts{"value"}, Texts{"name"});
  option.setAnotherInitVarValueString(0, "first");
  // Position 2 was not given and reads as an empty text, the counterpart of NaN in the lists of
  // numbers.
  EXPECT_THAT(copyOf(option.getInitVarValuesStringDense().value()),
              ElementsAre("first", "value", ""));

  option.setInitVarValuesStringDense(Texts{"a", "", "c"});
  // Three texts were passed, but the empty one makes no entry.
  EXPECT_EQ(option.getOptionInt("numberOfInitVarValuesString"), 2);
  // The argument is a view into the very list that is being replaced, so the setter must not drop
  // the old entries before it has taken over the new ones. What remains is the entry for index 2
  // with "c".
  option.setInitVarValuesStringSparse(1, option.getInitVarValuesStringSparse().subspan(1));
  // The explicit 4 is used in place of the stored dimension of 3 and adds an empty text at the
  // end.
  EXPECT_THAT(copyOf(option.getInitVarValuesStringDense(4).value()), ElementsAre("", "", "c", ""));
}

TEST(InitialValues, ObjectiveBoundsComeInPairs) {
  QVOption option;
  option.setNumberOfObjectives(3);
  option.setInitObjBounds(1, Ints{-3}, Doubles{1}, Doubles{2}, Texts{"cost"});
  option.setAnotherInitObjBound(-1, 3, 4);
  EXPECT_EQ(refusalOf([&] { return option.setAnotherInitObjBound(0, 0, 0); }), kWrongObjective);
  // The lower bounds are fetched before the upper ones but read after them, so the second getter
  // must not overwrite the result of the first.
  const ValueSpan lower = option.getInitObjLowerBoundsDense().value();
  // Index -1 is position 0 with the bounds 3 and 4, index -3 is position 2 with 1 and 2, and
  // position 1 has no entry.
  EXPECT_THAT(copyOf(option.getInitObjUpperBoundsDense().value()), ElementsAre(4, IsNan(), 2));
  EXPECT_THAT(copyOf(lower), ElementsAre(3, IsNan(), 1));

  option.setInitObjBoundsDense(Doubles{0, 5}, Doubles{0, 6});
  // The pair of zeros is kept as an entry, whereas the dense set of dual values drops such a pair.
  const std::vector<InitObjBound> expected = {{-1, "", 0, 0}, {-2, "", 5, 6}};
  EXPECT_TRUE(isEqual(copyOf(option.getInitObjBoundsSparse()), expected));
  // The length is 1 although two entries are passed, so just the first one is taken.
  option.setInitObjBoundsSparse(1, expected);
  EXPECT_EQ(option.getOptionInt("numberOfInitObjBounds"), 1);
  // Two lower bounds with one upper bound do not form pairs, so the call is refused.
  EXPECT_FALSE(option.setInitObjBoundsDense(Doubles{1, 2}, Doubles{3}));
}

TEST(InitialValues, DualsAreZeroUnlessGiven) {
  QVOption option;
  option.setNumberOfConstraints(3);
  option.setInitDualValues(1, Ints{2}, Doubles{1}, Doubles{2}, Texts{"row"});
  option.setAnotherInitDualVarValue(0, 3, 4);
  EXPECT_EQ(refusalOf([&] { return option.setAnotherInitDualVarValue(-1, 0, 0); }),
            kNegativeConstraint);
  const ValueSpan lower = option.getInitDualVarLowerBoundsDense().value();
  // Position 1 has no entry and reads as 0, where objective bounds would give NaN.
  EXPECT_THAT(copyOf(option.getInitDualVarUpperBoundsDense().value()), ElementsAre(4, 0, 2));
  EXPECT_THAT(copyOf(lower), ElementsAre(3, 0, 1));

  option.setInitDualVarValuesDense(Doubles{0, 1, 0}, Doubles{0, 0, QVNaN()});
  // Position 0 has zero for both bounds and is left out. Position 1 stays because of its lower
  // bound, and position 2 because NaN is not zero. The comparison has to treat two NaN as equal
  // for this to hold.
  const std::vector<InitDualVarValue> expected = {{1, "", 1, 0}, {2, "", 0, QVNaN()}};
  EXPECT_TRUE(isEqual(copyOf(option.getInitDualVarValuesSparse()), expected));
  option.setInitDualVarValuesSparse(1, expected);
  EXPECT_EQ(option.getOptionInt("numberOfInitDualVarValues"), 1);
}

TEST(InitialValues, GettersStayWithinTheEntriesWhateverTheCount) {
  // Two entries are stored each time. A count of -1 shows none of them, 1 shows the first, and 5
  // is cut down to the 2 that exist.
  for (const auto& [count, visible] : {std::pair(-1, 0), {1, 1}, {5, 2}}) {
    QVOption option;
    option.setInitVarValuesDense(Doubles{7, 8});
    // The count is written directly into the record, past the setters, to make it disagree with
    // the list.
    option.optimization->variables->initialVariableValues->numberOfVar = count;
    // The count itself is reported unchanged; the limit applies to the entries handed out.
    EXPECT_EQ(option.getNumberOfInitVarValues(), count);
    EXPECT_EQ(sizeOf(option.getInitVarValuesSparse()), visible);
    EXPECT_EQ(copyOf(option.getInitVarValuesDense(visible).value()).size(), visible);
    // Copying and comparing must not run past the two entries either when the count says 5.
    EXPECT_TRUE(QVOption(option).IsEqual(option));
  }
}

TEST(SosWeights, AreAppendedOrReplacedAsWholeSets) {
  QVOption option;
  // The arrays hold one element each whatever n says, so n = 2 asks for more than there is and n =
  // 0 for less.
  const auto append = [&](int sosIdx, int n) {
    return refusalOf([&] {
      return option.setAnotherSOSVariableBranchingWeight(sosIdx, n, 2.5, Ints{4}, Doubles{0.5},
                                                         Texts{"x"});
    });
  };
  const std::string negativeSize = "the number of variables in the SOS cannot be negative.";
  // Both arguments are wrong here, and the message names the index, which is checked first.
  EXPECT_EQ(append(-1, -1), "the index of the SOS cannot be negative.");
  EXPECT_EQ(append(0, -1), negativeSize);
  EXPECT_EQ(append(0, 2), "");
  // The refused calls have created the list without adding a set, so the count is 0 and not -1.
  EXPECT_EQ(option.getOptionInt("numberOfSOS"), 0);
  EXPECT_EQ(append(3, 1), "(accepted)");
  EXPECT_EQ(append(0, 0), "(accepted)");

  std::vector<SOSWeights> sets = {{3, 2.5, 1, {{4, "x", 0.5}}}, {0, 2.5, 0, {}}};
  EXPECT_TRUE(isEqual(copyOf(option.getSOSVariableBranchingWeightsSparse()), sets));
  EXPECT_TRUE(sets[0].addVar(5, 1));
  // setVar fills an empty set; one that already has variables refuses it, whereas addVar above
  // could still extend it.
  EXPECT_EQ(refusalOf([&] { return sets[0].setVar(0, {}); }),
            "BranchingWeight array previously used.");
  EXPECT_TRUE(option.setSOSVariableBranchingWeights(2, sets));
  Ints sizes;
  // The argument is the position in the list and not the index of the SOS: position 0 holds the
  // set with index 3, which now has two variables. Positions -1 and 2 lie outside the list and
  // give -1.
  for (int i = -1; i <= 2; ++i) sizes.push_back(option.getNumberOfSOSVarBranchingWeights(i));
  EXPECT_THAT(sizes, ElementsAre(-1, 2, 0, -1));

  // One bad set spoils the whole call. The good first set is not kept, and the two sets stored
  // earlier are gone as well.
  sets[1].numberOfVar = -1;
  EXPECT_EQ(refusalOf([&] { return option.setSOSVariableBranchingWeights(2, sets); }),
            negativeSize);
  EXPECT_EQ(option.getNumberOfSOS(), 0);
}

TEST(InitialBasis, IsSetAndReadForEachKindOfObject) {
  const struct {
    int object;
    std::span<const int> (Q::*getDense)(int);
    std::string part;
    std::string dimensionName;
    Ints idx;  // Of the positions 0, 2 and 7, then one of the wrong sign.
    const char* outOfRange;
  } cases[] = {{1,
                &Q::getVariableInitialBasisStatusDense,
                "variables",
                "numberOfVariables",
                {0, 2, 7, -1},
                "Variable index out of range"},
               {2,
                &Q::getObjectiveInitialBasisStatusDense,
                "objectives",
                "numberOfObjectives",
                {-1, -3, -8, 0},
                "Objective index out of range"},
               {3,
                &Q::getSlackVariableInitialBasisStatusDense,
                "constraints",
                "numberOfConstraints",
                {0, 2, 7, -1},
                "Constraint index out of range"}};
  using Code = BasisStatusCode;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    QVOption option;
    const auto denseError = [&](int n) { return errorOf([&] { (option.*c.getDense)(n); }); };
    EXPECT_FALSE(option.setAnotherInitBasisStatus(c.object, c.idx[0], Code::basic));
    // Passing -1 asks for the stored dimension, which has not been set. An explicit 3 gets past
    // this check and fails at the missing elements instead.
    EXPECT_EQ(denseError(-1), '"' + c.dimensionName + "\" must be set to use dense methods");
    EXPECT_EQ(denseError(3), "<optimization> element was never set");
    option.optimization.emplace();
    EXPECT_EQ(denseError(3), "<optimization> <" + c.part + "> element was never set");

    // The fourth index has the wrong sign, so the whole list is refused; the call further down
    // with one good index works.
    EXPECT_FALSE(option.setInitBasisStatus(c.object, Code::atUpper, c.idx));
    EXPECT_FALSE(option.setAnotherInitBasisStatus(c.object, c.idx[3], Code::atUpper));
    Ints copied = {99, 99};
    // The refused calls have stored nothing, so the count is -1 and copying returns false.
    EXPECT_EQ(option.getNumberOfInitialBasisElements(c.object, Code::atUpper), -1);
    EXPECT_FALSE(option.getInitialBasisElements(c.object, Code::atUpper, copied));

    // Indices are entered under several states without being removed from earlier ones, so the
    // first is both atUpper and basic, and the second both atUpper and superbasic.
    option.setInitBasisStatus(c.object, Code::atUpper, Ints{c.idx[0]});
    option.setAnotherInitBasisStatus(c.object, c.idx[1], Code::atUpper);
    option.setAnotherInitBasisStatus(c.object, c.idx[0], Code::basic);
    option.setAnotherInitBasisStatus(c.object, c.idx[1], Code::superbasic);
    option.setAnotherInitBasisStatus(c.object, c.idx[2], Code::unknown);
    // Where an index has two states, the order of the calls does not decide: position 0 stays
    // atUpper although basic was added later, and position 2 gets superbasic. Position 1 was not
    // given and reads as unknown. Position 7 lies beyond the 3 results but causes no error, as it
    // is listed as unknown.
    EXPECT_THAT(copyOf((option.*c.getDense)(3)),
                ElementsAre(Code::atUpper, Code::unknown, Code::superbasic));
    // With two results the second index, at position 2, no longer fits.
    EXPECT_EQ(denseError(2), c.outOfRange);
    EXPECT_EQ(option.getNumberOfInitialBasisElements(c.object, Code::atUpper), 2);
    EXPECT_TRUE(option.getInitialBasisElements(c.object, Code::atUpper, copied));
    EXPECT_THAT(copied, ElementsAre(c.idx[0], c.idx[1]));
  }
}

TEST(InitialBasis, AnUnknownObjectOrStateThrows) {
  QVOption option;
  // Without an optimization element the setter returns false before it looks at the object, so
  // even the unknown object 4 does not throw.
  EXPECT_FALSE(option.setInitBasisStatus(4, 1, {}));
  EXPECT_EQ(errorOf([&] { option.getNumberOfInitialBasisElements(4, 1); }),
            "<optimization> element was never set");

  // Any initial value creates the optimization element, after which the calls get as far as
  // checking the object.
  option.setAnotherInitVarValue(0, 1);
  const std::string unknownObject = "target object not implemented in ";
  EXPECT_EQ(errorOf([&] { option.setInitBasisStatus(4, 1, {}); }),
            unknownObject + "setInitBasisStatus");
  EXPECT_EQ(errorOf([&] { option.setAnotherInitBasisStatus(0, 0, 1); }),
            unknownObject + "setAnotherInitBasisStatus");
  EXPECT_EQ(errorOf([&] { option.getNumberOfInitialBasisElements(4, 1); }),
            unknownObject + "getNumberOfInitialBasisElements");
  EXPECT_EQ(errorOf([&] { option.getInitialBasisElements(4, 1, {}); }),
            unknownObject + "getInitialBasisElements");
  // Object 1 is known, but the option has an initial value and no basis, which is a different
  // error.
  EXPECT_EQ(errorOf([&] { option.getInitialBasisElements(1, 1, {}); }),
            "initial basis was never set");
  EXPECT_THAT(errorOf([&] { option.setInitBasisStatus(1, 7, {}); }),
              testing::StartsWith("Unknown basis status"));
}

TEST(InitialBasis, TheListOfWordsRefusesIsFreeAndIgnoresTheIndexOfUnknown) {
  InitialBasisStatus a;
  EXPECT_EQ(refusalOf([&] { return a.addVar(0, "isFree"); }), "Illegal basis status isFree");
  EXPECT_EQ(refusalOf([&] { return a.addVar(-1, "basic"); }), kNegativeVariable);
  a.addVar(3, "unknown");
  InitialBasisStatus b;
  b.setVar(1, std::vector<InitBasStatus>{{7, "unknown"}});
  // Both hold one unknown entry, with index 3 in one and 7 in the other. It makes no difference
  // that one came from addVar and the other from setVar.
  EXPECT_TRUE(a.IsEqual(b));
  a.addVar(3, "basic");
  b.addVar(7, "basic");
  // The same two indices under basic do count, so the records now differ.
  EXPECT_FALSE(a.IsEqual(b));
}

}  // namespace
}  // namespace qv::test
