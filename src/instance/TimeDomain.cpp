/*
 * Stores the time domain in instanceData and reads it back, with one set of templates for the
 * variables, constraints and objectives of the stages. A MemberKind supplies the member pointers
 * by which the templates reach the right list, and the public list methods pick the kind. The
 * getters of names, counts and members copy into vectors of the object and return spans over them,
 * so a later call of the same getter replaces what an earlier span shows. Member lists are cut to
 * the counts that the matching count getter stored, so that getter has to run first.
 */
#include <algorithm>
#include <numeric>

#include "common/Model.h"
#include "instance/QVInstance.h"

namespace qv {
namespace {

/// One of the three lists of a stage, and the instance's list whose entries it names.
template <class List, class InstanceList>
struct MemberKind {
  // Leads from a stage to its list, which may be absent; the next two pointers apply within that
  // list.
  std::optional<List> TimeDomainStage::*list;
  int List::*count;
  std::vector<TimeDomainStageMember> List::*entries;
  std::optional<InstanceList> InstanceData::*instanceList;
  int InstanceList::*instanceCount;
  /// Objectives count downwards from -1, and several stages may have the same one.
  bool objectives;

  // Never negative, because setEntries uses it as the size of a vector, where a negative int would
  // turn into a huge one.
  int total(const InstanceData& data) const {
    return std::max(valueOr(reach(data, instanceList, instanceCount)), 0);
  }
};

constexpr MemberKind<TimeDomainStageVariables, Variables> kVariables = {
    &TimeDomainStage::variables,    &TimeDomainStageVariables::numberOfVariables,
    &TimeDomainStageVariables::var, &InstanceData::variables,
    &Variables::numberOfVariables,  false};

constexpr MemberKind<TimeDomainStageConstraints, Constraints> kConstraints = {
    &TimeDomainStage::constraints,     &TimeDomainStageConstraints::numberOfConstraints,
    &TimeDomainStageConstraints::con,  &InstanceData::constraints,
    &Constraints::numberOfConstraints, false};

constexpr MemberKind<TimeDomainStageObjectives, Objectives> kObjectives = {
    &TimeDomainStage::objectives,    &TimeDomainStageObjectives::numberOfObjectives,
    &TimeDomainStageObjectives::obj, &InstanceData::objectives,
    &Objectives::numberOfObjectives, true};

/// The stages, created when absent; null when the time domain is an interval.
TimeDomainStages* stagesToSet(InstanceData& data) {
  TimeDomain& domain = ensure(data.timeDomain);
  // An interval is left as it is: setTimeDomain has to switch the format before any stage can be
  // set.
  return domain.interval ? nullptr : &ensure(domain.stages);
}

/// Gives every stage a new list with its count. Null when the arguments or the time domain are for
/// another number of stages.
template <class Kind>
TimeDomainStages* renewLists(InstanceData& data, const Kind& kind, int numberOfStages,
                             std::span<const int> counts) {
  if (numberOfStages < 0 || sizeOf(counts) < numberOfStages) return nullptr;
  TimeDomainStages* stages = stagesToSet(data);
  // A number of 0 counts as undecided, so the first list fixes it and later ones must agree: after
  // variables for 3 stages, objectives for 2 give null.
  if (!stages || (stages->numberOfStages != 0 && stages->numberOfStages != numberOfStages)) {
    return nullptr;
  }
  stages->numberOfStages = numberOfStages;
  // Resizing keeps the names of existing stages and their lists of the other kinds.
  stages->stage.resize(numberOfStages);
  // A new list has no entries. Entries left from an earlier call would hide a run that is set now,
  // since membersOf prefers them.
  for (int k = 0; k < numberOfStages; ++k) {
    (stages->stage[k].*kind.list).emplace().*kind.count = counts[k];
  }
  return stages;
}

// Gives stage k the counts[k] members from startIdx[k] on. No entries are stored, which is what
// marks the list as a run.
template <class Kind>
bool setRuns(InstanceData& data, const Kind& kind, int numberOfStages, std::span<const int> counts,
             std::span<const int> startIdx) {
  if (sizeOf(startIdx) < numberOfStages) return false;
  TimeDomainStages* stages = renewLists(data, kind, numberOfStages, counts);
  if (!stages) return false;
  for (int k = 0; k < numberOfStages; ++k) (stages->stage[k].*kind.list)->startIdx = startIdx[k];
  // Variables and constraints must be shared out in full: of 5 variables, counts of 2 and 3 give
  // true, 2 and 2 false. Objectives are exempt because stages may share them. Starting from 0LL
  // sums in 64 bits, where large counts would overflow an int.
  return kind.objectives ||
         std::accumulate(counts.begin(), counts.begin() + numberOfStages, 0LL) == kind.total(data);
}

// True when the stages together name each variable or constraint of the instance exactly once, or
// each objective at least once.
template <class Kind>
bool setEntries(InstanceData& data, const Kind& kind, int numberOfStages,
                std::span<const int> counts, std::span<const std::vector<int>> indexes) {
  // Checked for all stages before anything is stored, so arguments that are too short leave the
  // instance unchanged, and first() below stays within each list.
  for (int k = 0; k < numberOfStages; ++k) {
    if (!hasIndex(counts, k) || !hasIndex(indexes, k) || counts[k] > sizeOf(indexes[k])) {
      return false;
    }
  }
  // From here on the former lists of this kind are replaced, whatever the result.
  TimeDomainStages* stages = renewLists(data, kind, numberOfStages, counts);
  if (!stages) return false;

  bool inRange = true;
  // Counts how often each position is named. For 3 variables, the lists {0, 2} and {1} give 1, 1,
  // 1 and pass; {0, 2} and {2} give 1, 0, 2 and fail.
  std::vector<int> uses(kind.total(data));
  for (int k = 0; k < numberOfStages; ++k) {
    for (int idx : std::span(indexes[k]).first(std::max(counts[k], 0))) {
      ((*(stages->stage[k].*kind.list)).*kind.entries).push_back({idx});
      const int position = kind.objectives ? objectivePosition(idx) : idx;
      // Once false, this stays false: later entries are still stored but no longer counted, and
      // uses is not touched outside its range.
      inRange = inRange && hasIndex(uses, position);
      if (inRange) ++uses[position];
    }
  }
  return inRange && std::all_of(uses.begin(), uses.end(), [&](int count) {
           return count == 1 || (kind.objectives && count > 1);
         });
}

/// Empty when the time domain is not one of stages.
std::span<const TimeDomainStage> stagesOf(const InstanceData& data) {
  // The span looks into the instance, so it must not be kept across a change of the stages.
  if (!data.timeDomain || data.timeDomain->interval || !data.timeDomain->stages) return {};
  return data.timeDomain->stages->stage;
}

// Start and horizon are both 0 when there is no interval.
TimeDomainInterval intervalOf(const InstanceData& data) {
  if (!data.timeDomain || data.timeDomain->stages) return {};
  return data.timeDomain->interval.value_or(TimeDomainInterval());
}

// Holds a place for every stage, even one without such a list, so that position k is stage k and
// membersOf can pair the two.
template <class Kind>
std::vector<int> countsOf(const InstanceData& data, const Kind& kind) {
  std::vector<int> counts;
  for (const TimeDomainStage& stage : stagesOf(data)) {
    counts.push_back(valueOr(reach(stage, kind.list, kind.count)));
  }
  return counts;
}

/// The members of each stage, no more of them than `counts` has announced to the caller.
template <class Kind>
std::vector<std::vector<int>> membersOf(const InstanceData& data, const Kind& kind,
                                        std::span<const int> counts) {
  if (counts.empty()) return {};
  const std::span<const TimeDomainStage> stages = stagesOf(data);
  std::vector<std::vector<int>> members(stages.size());
  // The counts may date from before a change of the stages, so both lengths limit the loop. Stages
  // beyond the counts keep an empty list.
  for (std::size_t k = 0; k < std::min(stages.size(), counts.size()); ++k) {
    const auto& list = stages[k].*kind.list;
    if (!list) continue;
    const std::vector<TimeDomainStageMember>& entries = (*list).*kind.entries;
    // A run is limited by its own count, but a list with entries by how many are stored, so
    // entries[j] exists whatever the count says.
    const int available = entries.empty() ? (*list).*kind.count : sizeOf(entries);
    // An objective run of 3 from -2 reads -2, -3, -4. The 64-bit step keeps the sum below from
    // overflowing an int.
    const long long step = kind.objectives ? -1 : 1;
    for (int j = 0; j < std::min(counts[k], available); ++j) {
      members[k].push_back(entries.empty() ? list->startIdx + j * step : entries[j].idx);
    }
  }
  return members;
}

}  // namespace

bool QVInstance::setTimeDomain(std::string_view format) {
  if (format != "stages" && format != "interval" && format != "none") return false;
  TimeDomain& domain = ensure(instanceData.timeDomain);
  // A wanted part that exists keeps its content, so naming the present format again loses nothing.
  const auto keepIf = [](auto& part, bool wanted) {
    if (wanted) {
      ensure(part);
    } else {
      part.reset();
    }
  };
  // At most one part remains after these two calls; "none" drops both and leaves an empty time
  // domain.
  keepIf(domain.stages, format == "stages");
  keepIf(domain.interval, format == "interval");
  return true;
}

bool QVInstance::setTimeDomainInterval(double start, double horizon) {
  TimeDomain& domain = ensure(instanceData.timeDomain);
  if (domain.stages) return false;
  domain.interval = {start, horizon};
  return true;
}

bool QVInstance::setTimeDomainStages(int number, std::span<const std::string> names) {
  // Names may be left out altogether, but when given there must be one for each stage.
  if (number < 0 || (!names.empty() && sizeOf(names) < number)) return false;
  TimeDomainStages* stages = stagesToSet(instanceData);
  if (!stages) return false;

  // The pattern for every stage: no variables or constraints yet, but all objectives that the
  // instance has now. With 2 objectives, each stage names -1 and -2.
  TimeDomainStage stage;
  stage.variables.emplace();
  stage.constraints.emplace();
  TimeDomainStageObjectives& objectives = stage.objectives.emplace();
  for (int k = 0; k < kObjectives.total(instanceData); ++k) {
    appendEntry(objectives.numberOfObjectives, objectives.obj, {objectiveIndex(k)});
  }
  stages->numberOfStages = number;
  // Unlike renewLists, this discards all former stages and accepts a new number, so it has to come
  // before the calls that fill the lists.
  stages->stage.assign(number, stage);
  for (int k = 0; k < number && !names.empty(); ++k) stages->stage[k].name = names[k];
  return true;
}

bool QVInstance::setTimeDomainStageVariablesOrdered(int numberOfStages, std::span<const int> counts,
                                                    std::span<const int> startIdx) {
  return setRuns(instanceData, kVariables, numberOfStages, counts, startIdx);
}

bool QVInstance::setTimeDomainStageConstraintsOrdered(int numberOfStages,
                                                      std::span<const int> counts,
                                                      std::span<const int> startIdx) {
  return setRuns(instanceData, kConstraints, numberOfStages, counts, startIdx);
}

bool QVInstance::setTimeDomainStageObjectivesOrdered(int numberOfStages,
                                                     std::span<const int> counts,
                                                     std::span<const int> startIdx) {
  return setRuns(instanceData, kObjectives, numberOfStages, counts, startIdx);
}

bool QVInstance::setTimeDomainStageVariablesUnordered(int numberOfStages,
                                                      std::span<const int> counts,
                                                      std::span<const std::vector<int>> indexes) {
  return setEntries(instanceData, kVariables, numberOfStages, counts, indexes);
}

bool QVInstance::setTimeDomainStageConstraintsUnordered(int numberOfStages,
                                                        std::span<const int> counts,
                                                        std::span<const std::vector<int>> indexes) {
  return setEntries(instanceData, kConstraints, numberOfStages, counts, indexes);
}

bool QVInstance::setTimeDomainStageObjectivesUnordered(int numberOfStages,
                                                       std::span<const int> counts,
                                                       std::span<const std::vector<int>> indexes) {
  return setEntries(instanceData, kObjectives, numberOfStages, counts, indexes);
}

// Empty without a time domain and also for one that has neither part.
std::string QVInstance::getTimeDomainFormat() const {
  if (reach(instanceData.timeDomain, &TimeDomain::interval)) return "interval";
  return reach(instanceData.timeDomain, &TimeDomain::stages) ? "stages" : "";
}

// Without stages the answer is 1, although the getters of names, counts and members then return
// nothing.
int QVInstance::getTimeDomainStageNumber() const {
  return valueOr(
      reach(instanceData.timeDomain, &TimeDomain::stages, &TimeDomainStages::numberOfStages), 1);
}

double QVInstance::getTimeDomainIntervalStart() const { return intervalOf(instanceData).start; }

double QVInstance::getTimeDomainIntervalHorizon() const { return intervalOf(instanceData).horizon; }

std::span<const std::string> QVInstance::getTimeDomainStageNames() {
  m_msTimeDomainStageNames.clear();
  for (const TimeDomainStage& stage : stagesOf(instanceData)) {
    m_msTimeDomainStageNames.push_back(stage.name);
  }
  return m_msTimeDomainStageNames;
}

// The stored counts also become the limits of getTimeDomainStageVarList.
std::span<const int> QVInstance::getTimeDomainStageNumberOfVariables() {
  return m_miTimeDomainStageNumberOfVariables = countsOf(instanceData, kVariables);
}

std::span<const int> QVInstance::getTimeDomainStageNumberOfConstraints() {
  return m_miTimeDomainStageNumberOfConstraints = countsOf(instanceData, kConstraints);
}

std::span<const int> QVInstance::getTimeDomainStageNumberOfObjectives() {
  return m_miTimeDomainStageNumberOfObjectives = countsOf(instanceData, kObjectives);
}

// Uses the counts last handed out rather than fresh ones, so a caller that sized its arrays by
// them does not get more members than it expects. While they are empty, so is the result.
std::span<const std::vector<int>> QVInstance::getTimeDomainStageVarList() {
  return m_mmiTimeDomainStageVarList =
             membersOf(instanceData, kVariables, m_miTimeDomainStageNumberOfVariables);
}

std::span<const std::vector<int>> QVInstance::getTimeDomainStageConList() {
  return m_mmiTimeDomainStageConList =
             membersOf(instanceData, kConstraints, m_miTimeDomainStageNumberOfConstraints);
}

std::span<const std::vector<int>> QVInstance::getTimeDomainStageObjList() {
  return m_mmiTimeDomainStageObjList =
             membersOf(instanceData, kObjectives, m_miTimeDomainStageNumberOfObjectives);
}

}  // namespace qv
