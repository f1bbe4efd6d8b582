/*
 * Turns the stages of a time domain into lists of variable, constraint and objective indexes, held
 * in the instance data. Each list passes through one shared scratch list: beginList clears it, the
 * count comes next, then either a start index or single members, and endList checks it and moves
 * it into the current stage. finishStages then tests the stages as a whole, for which the instance
 * must already know its variables, constraints and objectives.
 */
#include "instance_io/TimeDomainBuilder.h"

#include <algorithm>
#include <iostream>

#include "common/Model.h"

namespace qv {
namespace {

// Dereferences the stage's list without a test: beginStage supplies the variables and constraints,
// endStage the objectives if none were given.
const std::vector<TimeDomainStageMember>& membersOf(const TimeDomainStage& stage, int kind) {
  if (kind == ObjectKind::variables) return stage.variables->var;
  return kind == ObjectKind::constraints ? stage.constraints->con : stage.objectives->obj;
}

}  // namespace

/// What sets the three lists of a stage apart.
struct TimeDomainBuilder::Kind {
  std::string noun;
  std::string element;
  std::string countAttribute;
  /// How many the instance has.
  int total;
  /// Objectives are numbered downwards from -1.
  int step;

  // Maps an index to a position counted from 0: objective -1 gives 0 and -3 gives 2, while other
  // indexes stay as they are.
  long long positionOf(long long idx) const { return step > 0 ? idx : -1 - idx; }
};

TimeDomainBuilder::Kind TimeDomainBuilder::describe(int kind) const {
  switch (kind) {
    case ObjectKind::variables:
      return {"variable", "var", "numberOfVariables", data_.variables->numberOfVariables, 1};
    case ObjectKind::constraints:
      return {"constraint", "con", "numberOfConstraints", data_.constraints->numberOfConstraints,
              1};
    default:
      return {"objective", "obj", "numberOfObjectives", data_.objectives->numberOfObjectives, -1};
  }
}

void TimeDomainBuilder::declareStages(int count) {
  if (count <= 0) checks_.fail("number of stages must be positive");
  data_.timeDomain->stages.emplace().numberOfStages = count;
}

void TimeDomainBuilder::beginStage() {
  if (sizeOf(stages().stage) >= stages().numberOfStages) checks_.fail("too many stages");
  TimeDomainStage& added = stages().stage.emplace_back();
  // Empty lists stand in for omitted ones; objectives stay unset so that endStage can notice their
  // omission.
  added.variables.emplace();
  added.constraints.emplace();
}

void TimeDomainBuilder::endStage() {
  if (stage().objectives) return;
  // A stage without an objectives list gets all of them: with 3 objectives, endList writes out -1,
  // -2 and -3.
  list_ = {ObjectKind::objectives, data_.objectives->numberOfObjectives, objectiveIndex(0), {}};
  endList();
}

void TimeDomainBuilder::finishStages() {
  if (sizeOf(stages().stage) < stages().numberOfStages) {
    checks_.fail("actual number of stages less than numberOfStages");
  }
  checkCoverage(ObjectKind::variables);
  checkCoverage(ObjectKind::constraints);
  checkCoverage(ObjectKind::objectives);
}

void TimeDomainBuilder::checkCoverage(int kind) {
  const Kind described = describe(kind);
  std::vector<bool> covered(described.total);
  for (const TimeDomainStage& each : stages().stage) {
    for (const TimeDomainStageMember& member : membersOf(each, kind)) {
      const auto position = described.positionOf(member.idx);
      // An objective may recur across stages; a variable or constraint may not, even within one
      // stage.
      if (covered[position] && kind != ObjectKind::objectives) {
        checks_.fail(described.noun + " belongs to two stages");
      }
      covered[position] = true;
    }
  }
  if (std::find(covered.begin(), covered.end(), false) != covered.end()) {
    checks_.fail("some " + described.noun + "s not assigned to any stage");
  }
}

void TimeDomainBuilder::beginList(int kind) { list_ = {kind, 0, std::nullopt, {}}; }

void TimeDomainBuilder::setListCount(int count) {
  const Kind kind = describe(list_.kind);
  if (count < 0) checks_.fail("number of " + kind.noun + "s cannot be negative");
  if (count > kind.total) checks_.fail("too many " + kind.noun + "s in this stage");
  if (count == 0) return;
  if (list_.count > 0) checks_.fail("duplicate attribute " + kind.countAttribute);
  list_.count = count;
}

// Takes long long so that the last index that endList computes cannot overflow int before the
// test.
void TimeDomainBuilder::checkIndex(long long idx) const {
  const Kind kind = describe(list_.kind);
  const long long position = kind.positionOf(idx);
  if (position < 0 || position >= kind.total) checks_.fail(kind.noun + " index out of range");
}

void TimeDomainBuilder::setStartIdx(int idx) {
  if (list_.startIdx) checks_.fail("duplicate attribute");
  checkIndex(idx);
  list_.startIdx = idx;
}

void TimeDomainBuilder::beginMember() const {
  if (list_.startIdx) checks_.fail("no " + describe(list_.kind).element + "list expected");
}

void TimeDomainBuilder::addMember(int idx) {
  checkIndex(idx);
  // The count must be known by now; while it is 0, a member is refused.
  if (sizeOf(list_.members) >= list_.count) {
    checks_.fail("too many " + describe(list_.kind).noun + "s in this stage");
  }
  list_.members.push_back({idx});
}

void TimeDomainBuilder::endList() {
  const Kind kind = describe(list_.kind);
  std::vector<TimeDomainStageMember>& members = list_.members;
  if (list_.startIdx && list_.count > 0) {
    // The start was checked when set, so testing the last index covers the run: start 2 and count
    // 3 end at 4, or, from -2 downwards, at -4.
    checkIndex(*list_.startIdx + (list_.count - 1LL) * kind.step);
    for (int k = 0; k < list_.count; ++k) members.push_back({*list_.startIdx + k * kind.step});
  }
  // A run from a start index meets the count by construction, so this catches lists of single
  // members.
  if (sizeOf(members) < list_.count) {
    checks_.fail(members.empty() ? kind.element + "list missing"
                                 : "too few " + kind.noun + "s supplied");
  }

  if (list_.kind == ObjectKind::variables) {
    stage().variables = {.numberOfVariables = list_.count, .var = std::move(members)};
  } else if (list_.kind == ObjectKind::constraints) {
    stage().constraints = {.numberOfConstraints = list_.count, .con = std::move(members)};
  } else {
    // Stored even when empty, which tells endStage that the list was given.
    stage().objectives = {.numberOfObjectives = list_.count, .obj = std::move(members)};
  }
}

void TimeDomainBuilder::setIntervalHorizon() {
  checks_.once(intervalHorizonSeen_, "too many interval horizon attributes");
}

void TimeDomainBuilder::setIntervalStart() {
  checks_.once(intervalStartSeen_, "too many interval start attributes");
}

void TimeDomainBuilder::endInterval() {
  data_.timeDomain->interval.emplace();
  std::cout << "Interval not yet supported.\n\n";
}

}  // namespace qv
