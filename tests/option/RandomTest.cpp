/*
 * Fills records at random and checks which values can come out, with and without the demand that
 * the content conforms. One helper draws a single record; another evaluates an expression on many
 * records and gathers the distinct results in a set, which the tests compare with the exact or the
 * permitted values.
 */
#include <set>

#include "OptionTestSupport.h"

namespace qv::test {
namespace {

using testing::ElementsAre;
using testing::IsSubsetOf;

// An exact comparison needs every possible value to turn up at least once. With two equally likely
// values, 200 draws miss one of them with a chance of 2 in 2^200.
constexpr int kDraws = 200;

template <class Record>
Record drawn(double density, bool conformant) {
  Record record;
  EXPECT_TRUE(record.setRandom(density, conformant));
  return record;
}

/// The values that an expression takes over many records filled with density 1.
template <class Record>
auto valuesOf(bool conformant, auto expression) {
  // The expression inside decltype is not evaluated; it only yields the element type of the set.
  std::set<decltype(expression(Record()))> values;
  for (int k = 0; k < kDraws; ++k) values.insert(expression(drawn<Record>(1, conformant)));
  return values;
}

TEST(RandomOptions, ANegativeDensityFillsOnlyWhatTheFormatNeeds) {
  EXPECT_TRUE(drawn<QVOption>(-1, false).IsEqual(QVOption()));
  EXPECT_TRUE(drawn<OtherOption>(-1, true).IsEqual({kRandomString, "", ""}));
  // Without conformance even the required name stays empty here, while OtherConstraintOption below
  // gets its name regardless.
  EXPECT_EQ(drawn<OtherOption>(-1, false).name, "");
  EXPECT_EQ(drawn<SolverOption>(-1, true).name, kRandomString);
  EXPECT_EQ(drawn<OtherConstraintOption>(-1, false).name, kRandomString);
}

TEST(RandomOptions, FullDensityFillsEveryPartOfAConformantDocument) {
  const auto option = drawn<QVOption>(1, true);
  EXPECT_EQ(option.getFileLicence(), kRandomString);
  EXPECT_EQ(option.getPassword(), kRandomString);
  EXPECT_EQ(option.getRequestedStartTime(), "1997-08-11T01:23:45-09:13");
  for (const int count :
       {option.getNumberOfOtherSystemOptions(), option.getNumberOfOtherServiceOptions(),
        option.getNumberOfOutputFilesToMove(), option.getNumberOfProcessesToKill(),
        option.getNumberOfInitVarValues(), option.getNumberOfInitObjValues(),
        option.getNumberOfInitConValues(), option.getNumberOfSolverOptions()}) {
    EXPECT_GE(count, 1);
  }
  // The number of variables is not drawn even at full density and keeps -1.
  EXPECT_EQ(option.getNumberOfVariables(), -1);
}

TEST(RandomOptions, OnlyNonConformantContentBreaksTheRules) {
  const auto type = [](const ServiceOption& service) { return service.type; };
  EXPECT_THAT(valuesOf<ServiceOption>(true, type), ElementsAre("agent", "solver"));
  // A set iterates in sorted order, so the empty text comes first.
  EXPECT_THAT(valuesOf<ServiceOption>(false, type), ElementsAre("", "agent", "solver", "spy"));

  const auto agrees = []<class List>(const List& list) {
    return list.*List::kList.count == sizeOf(list.*List::kList.entries);
  };
  for (const bool conformant : {true, false}) {
    // For conformant records this collapses to {true}. Otherwise it is {false, true}, so both
    // matching and mismatching counts must occur.
    const std::set<bool> expected = {true, conformant};
    EXPECT_EQ(valuesOf<JobDependencies>(conformant, agrees), expected);
    EXPECT_EQ(valuesOf<SOSWeights>(conformant, agrees), expected);
    EXPECT_EQ(valuesOf<OtherObjectiveOption>(conformant, agrees), expected);
  }
  EXPECT_GE(drawn<OptimizationOption>(1, false).numberOfConstraints, 1);
}

TEST(RandomOptions, IndexesHaveTheSignOfTheirKind) {
  const auto idx = [](const auto& entry) { return entry.idx; };
  EXPECT_THAT(valuesOf<InitObjValue>(false, idx), ElementsAre(-2, -1));
  EXPECT_THAT(valuesOf<InitObjBound>(false, idx), ElementsAre(-2, -1));
  EXPECT_THAT(valuesOf<OtherObjOption>(false, idx), ElementsAre(-2, -1));
  // A subset is enough here: the draws need not hit all five indexes.
  EXPECT_THAT(valuesOf<InitDualVarValue>(false, idx), IsSubsetOf({0, 1, 2, 3, 4}));
  EXPECT_THAT(valuesOf<InitVarValueString>(false, idx), IsSubsetOf({0, 1, 2, 3, 4}));

  // The fallback -1 is also a legal objective index, so a record without an enumeration adds no
  // third value to the set.
  const auto firstEnumerated = [](const OtherObjectiveOption& option) {
    const auto& all = option.enumeration;
    return all.empty() || all[0].el.empty() ? -1 : all[0].el[0];
  };
  EXPECT_THAT(valuesOf<OtherObjectiveOption>(true, firstEnumerated), ElementsAre(-2, -1));
}

}  // namespace
}  // namespace qv::test
