/*
 * Checks how an instance stores its time domain, either stages or an interval, and how variables,
 * constraints and objectives are divided among stages. Members are given as runs (a start and a
 * count) or as explicit lists, and are read back as lists in both cases. The counts have to be
 * fetched before the lists are read.
 */
#include "ModelBuilding.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using test::setSize;
using testing::ElementsAre;
using testing::IsEmpty;
using Ints = std::vector<int>;
using Lists = std::vector<Ints>;

// A vector can be compared with ==, which std::span lacks.
Lists copyOf(std::span<const Ints> lists) { return {lists.begin(), lists.end()}; }

TEST(TimeDomain, StagesAndAnIntervalExcludeEachOther) {
  QVInstance instance;
  // The format name is case-sensitive; a refused one leaves no format and one stage.
  EXPECT_FALSE(instance.setTimeDomain("Stages"));
  EXPECT_EQ(instance.getTimeDomainFormat(), "");
  EXPECT_EQ(instance.getTimeDomainStageNumber(), 1);

  ASSERT_TRUE(instance.setTimeDomainInterval(2, 10) && instance.setTimeDomain("interval"));
  // While an interval is set, stage data is refused. setTimeDomain has to switch first, which
  // drops the interval, so its horizon reads 0 below.
  EXPECT_FALSE(instance.setTimeDomainStages(2, {}));
  EXPECT_FALSE(instance.setTimeDomainStageObjectivesOrdered(1, Ints{0}, Ints{-1}));
  EXPECT_EQ(instance.getTimeDomainFormat(), "interval");
  EXPECT_EQ(instance.getTimeDomainIntervalStart(), 2);
  EXPECT_EQ(instance.getTimeDomainIntervalHorizon(), 10);
  EXPECT_THAT(instance.getTimeDomainStageNames(), IsEmpty());

  ASSERT_TRUE(instance.setTimeDomain("stages") && instance.setTimeDomainStages(2, {}));
  EXPECT_FALSE(instance.setTimeDomainInterval(0, 1));
  EXPECT_EQ(instance.getTimeDomainFormat(), "stages");
  EXPECT_EQ(instance.getTimeDomainStageNumber(), 2);
  EXPECT_EQ(instance.getTimeDomainIntervalHorizon(), 0);

  ASSERT_TRUE(instance.setTimeDomain("none"));
  EXPECT_EQ(instance.getTimeDomainFormat(), "");
}

TEST(TimeDomain, HandsOutRunsAndListsAlike) {
  QVInstance instance;
  setSize(instance, 5, 3, 3);
  ASSERT_TRUE(instance.setTimeDomainStages(2, std::vector<std::string>{"now", "later"}));
  EXPECT_TRUE(instance.setTimeDomainStageVariablesOrdered(2, Ints{2, 3}, Ints{0, 2}));
  EXPECT_TRUE(instance.setTimeDomainStageConstraintsUnordered(2, Ints{2, 1}, Lists{{2, 0}, {1}}));
  EXPECT_THAT(instance.getTimeDomainStageNames(), ElementsAre("now", "later"));

  // The list stays empty until the counts have been fetched.
  EXPECT_THAT(instance.getTimeDomainStageVarList(), IsEmpty());
  EXPECT_THAT(instance.getTimeDomainStageNumberOfVariables(), ElementsAre(2, 3));
  EXPECT_EQ(copyOf(instance.getTimeDomainStageVarList()), (Lists{{0, 1}, {2, 3, 4}}));
  EXPECT_THAT(instance.getTimeDomainStageNumberOfConstraints(), ElementsAre(2, 1));
  EXPECT_EQ(copyOf(instance.getTimeDomainStageConList()), (Lists{{2, 0}, {1}}));

  const auto objectives = [&] {
    instance.getTimeDomainStageNumberOfObjectives();
    return copyOf(instance.getTimeDomainStageObjList());
  };
  // Without objective data each stage has all objectives. Runs go downward: two from -2 are -2 and
  // -3.
  EXPECT_EQ(objectives(), (Lists{{-1, -2, -3}, {-1, -2, -3}}));
  EXPECT_TRUE(instance.setTimeDomainStageObjectivesOrdered(2, Ints{1, 2}, Ints{-1, -2}));
  EXPECT_EQ(objectives(), (Lists{{-1}, {-2, -3}}));
  // Objective -3 stands in both stages, which is accepted; variables may not repeat like this.
  EXPECT_TRUE(
      instance.setTimeDomainStageObjectivesUnordered(2, Ints{2, 2}, Lists{{-3, -1}, {-3, -2}}));
  EXPECT_EQ(objectives(), (Lists{{-3, -1}, {-3, -2}}));

  // Counts that were fetched for other stages must not lead past the end of anything.
  ASSERT_TRUE(instance.setTimeDomainStages(3, {}));
  EXPECT_EQ(copyOf(instance.getTimeDomainStageConList()), (Lists{{}, {}, {}}));
}

TEST(TimeDomain, ReportsMembersThatDoNotDivideTheInstance) {
  QVInstance instance;
  setSize(instance, 3, 2, 3);
  // A repeated 1, a 3 past the end and a -1 make the setter return false, yet the lists are stored
  // and handed out as given.
  for (const Lists& lists : {Lists{{0, 1}, {1}}, Lists{{0, 3}, {1}}, Lists{{0, -1}, {1}}}) {
    EXPECT_FALSE(instance.setTimeDomainStageVariablesUnordered(2, Ints{2, 1}, lists));
    instance.getTimeDomainStageNumberOfVariables();
    EXPECT_EQ(copyOf(instance.getTimeDomainStageVarList()), lists);
  }
  // Variable 2 is in no stage; in the next call the count 2 does not fit a list of one.
  EXPECT_FALSE(instance.setTimeDomainStageVariablesUnordered(2, Ints{1, 1}, Lists{{0}, {1}}));
  EXPECT_FALSE(instance.setTimeDomainStageVariablesUnordered(2, Ints{2, 1}, Lists{{0}, {1}}));
  // Two from 2 would need constraint 3. The next call covers all three constraints, but for one
  // stage instead of two.
  EXPECT_FALSE(instance.setTimeDomainStageConstraintsOrdered(2, Ints{2, 2}, Ints{0, 2}));
  EXPECT_FALSE(instance.setTimeDomainStageConstraintsOrdered(1, Ints{3}, Ints{0}));
  // Objective -2 is in no stage; in the next call 0 is not an objective row.
  EXPECT_FALSE(instance.setTimeDomainStageObjectivesUnordered(2, Ints{1, 1}, Lists{{-1}, {-1}}));
  EXPECT_FALSE(instance.setTimeDomainStageObjectivesUnordered(2, Ints{2, 1}, Lists{{-1, -2}, {0}}));
  EXPECT_FALSE(instance.setTimeDomainStages(-1, {}));
  EXPECT_EQ(instance.getTimeDomainStageNumber(), 2);
}

}  // namespace
}  // namespace qv
