#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv {

/// A member of a stage: a variable, a constraint or an objective row (-1, -2, ...).
struct TimeDomainStageMember {
  int idx = 0;
};

using TimeDomainStageVar = TimeDomainStageMember;
using TimeDomainStageCon = TimeDomainStageMember;
using TimeDomainStageObj = TimeDomainStageMember;

// Each of the three lists names its members one by one or, when it has no entries, as a run from
// startIdx: upwards for variables and constraints, downwards for objectives.

struct TimeDomainStageVariables {
  int numberOfVariables = 0;
  int startIdx = -1;
  std::vector<TimeDomainStageVar> var;
};

struct TimeDomainStageConstraints {
  int numberOfConstraints = 0;
  int startIdx = -1;
  std::vector<TimeDomainStageCon> con;
};

struct TimeDomainStageObjectives {
  int numberOfObjectives = 0;
  int startIdx = -1;
  std::vector<TimeDomainStageObj> obj;
};

struct TimeDomainStage {
  std::string name;
  std::optional<TimeDomainStageVariables> variables;
  std::optional<TimeDomainStageConstraints> constraints;
  std::optional<TimeDomainStageObjectives> objectives;
};

struct TimeDomainStages {
  int numberOfStages = 0;
  std::vector<TimeDomainStage> stage;
};

struct TimeDomainInterval {
  double start = 0;
  double horizon = 0;
};

/// Holds stages, an interval or neither.
struct TimeDomain {
  std::optional<TimeDomainStages> stages;
  std::optional<TimeDomainInterval> interval;
};

}  // namespace qv
