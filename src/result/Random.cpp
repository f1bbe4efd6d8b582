/*
 * Fills a result and its parts with random content, each setRandom filling its own members and
 * passing density and conformant on to the parts below. Lists go through fillHolder, the three
 * solution parts through fillSolutionPart, and their other results through fillOther. Numbers are
 * drawn one after another, so adding, removing or reordering a draw changes what later ones are
 * used for. Indexes and stated sizes rest on the same constants for variables, objectives and
 * constraints, which keeps them consistent with each other.
 */
#include "common/Random.h"

#include <type_traits>

#include "common/Numbers.h"
#include "result/Lists.h"
#include "result/QVResult.h"

namespace qv {

using namespace results;

namespace {

// The instance that every random result is about.
constexpr int kVariableCount = 10;
constexpr int kObjectiveCount = 2;
constexpr int kConstraintCount = 5;

// Both ends belong to the range.
struct IndexRange {
  int lowest;
  int highest;
};

// With 10 variables the indexes run from 0 to 9. Constraints count up from 0 in the same way, but
// objectives have negative indexes, here -2 and -1.
constexpr IndexRange kVariableRange{0, kVariableCount - 1};
constexpr IndexRange kObjectiveRange{-kObjectiveCount, -1};
constexpr IndexRange kConstraintRange{0, kConstraintCount - 1};

// Uses exactly one draw for any kind of object. For variables a draw of 0.37 gives 3.7, truncated
// to index 3; the result stays below the count as long as the draw is below 1.
int drawIndex(int object) {
  if (object == ObjectKind::objectives) return QVRand() <= 0.5 ? -1 : -2;
  const int count = object == ObjectKind::variables ? kVariableCount : kConstraintCount;
  return static_cast<int>(count * QVRand());
}

/// A list of 1 to 4 entries.
bool fillHolder(auto& holder, double density, bool conformant, auto... more) {
  // countOf and placesOf find the count and the entries from the type of the holder. Additional
  // arguments are passed on to fillList; fillOther uses them for index bounds. The constant return
  // value lets a setRandom end with this call.
  fillList(density, conformant, 1, countOf(holder), placesOf(holder), more...);
  return true;
}

bool fillOther(auto& other, IndexRange indexes, double density, bool conformant) {
  other.name = kRandomString;
  fillTexts(density, other.value, other.description);
  // Leaves the object with its name and texts, adding neither entries nor enumerations.
  if (!drawWithDensity(density)) return true;
  // Fills either the entries or the enumerations, not both, which suits a writer that shows
  // enumerations only when there are no entries.
  if (QVRand() <= 0.5) return fillHolder(other, density, conformant);
  // Only the enumerations need the bounds passed in; the other branch passes none, as indexed
  // entries draw their index through drawIndex.
  return fillHolder(*enumerationsOf(&other), density, conformant, indexes.lowest, indexes.highest);
}

// `values` takes one list for objectives and constraints, and two for variables. The other results
// are drawn first, then these lists, then the basis status, which differs from the order in which
// they are written.
bool fillSolutionPart(auto& part, IndexRange indexes, double density, bool conformant,
                      auto&... values) {
  if (drawWithDensity(density)) fillHolder(part, density, conformant);
  fillParts(density, conformant, values...);
  if (drawWithDensity(density)) {
    part.basisStatus.emplace().setRandom(density, conformant, indexes.lowest, indexes.highest);
  }
  return true;
}

// The first draw picks one of four equal cases: a fresh draw, -1, QVDBL_MAX or NaN. A first draw
// of 0.6, for instance, gives QVDBL_MAX. Only the first case uses a second draw.
double drawUtilization() {
  const double draw = QVRand();
  if (draw <= 0.25) return QVRand();
  if (draw <= 0.5) return -1;
  return draw > 0.75 ? QVNaN() : QVDBL_MAX;
}

}  // namespace

// Each part is handed over as a member to be filled in place.
bool QVResult::setRandom(double density, bool conformant) {
  fillParts(density, conformant, resultHeader, general, system, service, job, optimization);
  return true;
}

// ---- The parts that describe the run ----

bool OtherResult::setRandom(double /*density*/, bool /*conformant*/) {
  *this = {"other result", kRandomString, kRandomString};
  return true;
}

bool OtherResults::setRandom(double density, bool conformant) {
  return fillHolder(*this, density, conformant);
}

bool GeneralSubstatus::setRandom(double density, bool /*conformant*/) {
  name = "substatus name";
  fillTexts(density, description);
  return true;
}

bool GeneralStatus::setRandom(double density, bool conformant) {
  // The count has to be settled before the list is sized below. Without a draw, the count the
  // object already holds is used.
  if (drawWithDensity(density)) numberOfSubstatuses = drawCount(1);
  type = drawWithDensity(density) ? "normal" : "error";
  fillTexts(density, description);
  // Replaces earlier entries with default ones, which the loop then fills in place. fillHolder
  // does not fit here, since the count itself is drawn only with the given density.
  substatus.assign(drawEntryCount(numberOfSubstatuses, conformant, 1), {});
  for (GeneralSubstatus& entry : substatus) entry.setRandom(density, conformant);
  return true;
}

bool GeneralResult::setRandom(double density, bool conformant) {
  fillTexts(density, message, serviceURI, serviceName, instanceName, jobID, solverInvoked,
            timeStamp);
  fillParts(density, conformant, generalStatus, otherResults);
  return true;
}

bool SystemResult::setRandom(double density, bool conformant) {
  fillTexts(density, systemInformation);
  fillParts(density, conformant, availableDiskSpace, availableMemory, availableCPUSpeed,
            availableCPUNumber, otherResults);
  return true;
}

bool ServiceResult::setRandom(double density, bool conformant) {
  if (drawWithDensity(density)) currentState = drawWord(conformant, "unknown", "busy", "known");
  // Going through pointers gives each count its own density draw and its own value. A value draw
  // of 0.9 makes 4 * 0.9 - 1 = 2.6, stored as 2.
  for (int* count : {&currentJobCount, &totalJobsSoFar}) {
    if (drawWithDensity(density)) *count = static_cast<int>(4 * QVRand() - 1);
  }
  if (drawWithDensity(density)) timeServiceStarted = "2010-07-12T01:23:45-03:00";
  if (drawWithDensity(density)) serviceUtilization = drawUtilization();
  fillParts(density, conformant, otherResults);
  return true;
}

bool TimeMeasurement::setRandom(double density, bool conformant) {
  fillTexts(density, description);
  if (drawWithDensity(density)) type = drawWord(conformant, "elapsedTime", "cpuTime", "dinnerTime");
  if (drawWithDensity(density)) category = drawWord(conformant, "total", "input", "lunch");
  // The qualified name calls the version of the base class; a plain setRandom would call this
  // method again without end.
  if (drawWithDensity(density)) TimeSpan::setRandom(density, conformant);
  return true;
}

bool TimingInformation::setRandom(double density, bool conformant) {
  return fillHolder(*this, density, conformant);
}

bool JobResult::setRandom(double density, bool conformant) {
  if (drawWithDensity(density)) status = drawWord(conformant, "finished", "running", "walking");
  for (std::string* time : {&submitTime, &scheduledStartTime, &actualStartTime, &endTime}) {
    // The time drawn is the one that stands for "not set", so the writer leaves out the elements
    // of these times.
    if (drawWithDensity(density)) *time = kUnsetResultTime;
  }
  fillParts(density, conformant, timingInformation, usedDiskSpace, usedMemory, usedCPUSpeed,
            usedCPUNumber, otherResults);
  return true;
}

// ---- The optimization part ----

template <int kObject, class Value>
bool ResultEntry<kObject, Value>::setRandom(double density, bool /*conformant*/) {
  idx = drawIndex(kObject);
  // The choice has to be made at compile time, since the text branch would not compile for a
  // double value.
  if constexpr (std::is_same_v<Value, double>) {
    value = drawValue();
  } else {
    value = QVRand() <= 0.5 ? kRandomString : "";
  }
  fillTexts(density, name);
  return true;
}

// The body of the template is visible only here, so these instantiations provide the code that
// other translation units link to. A further entry type whose setRandom is called elsewhere needs
// its own line.
template bool VarValue::setRandom(double, bool);
template bool ObjValue::setRandom(double, bool);
template bool DualVarValue::setRandom(double, bool);
template bool OtherVarResult::setRandom(double, bool);
template bool OtherObjResult::setRandom(double, bool);
template bool OtherConResult::setRandom(double, bool);

bool VariableValues::setRandom(double density, bool conformant) {
  return fillHolder(*this, density, conformant);
}

bool VariableValuesString::setRandom(double density, bool conformant) {
  return fillHolder(*this, density, conformant);
}

bool ObjectiveValues::setRandom(double density, bool conformant) {
  return fillHolder(*this, density, conformant);
}

bool DualVariableValues::setRandom(double density, bool conformant) {
  return fillHolder(*this, density, conformant);
}

bool OtherVariableResult::setRandom(double density, bool conformant) {
  return fillOther(*this, kVariableRange, density, conformant);
}

bool OtherObjectiveResult::setRandom(double density, bool conformant) {
  return fillOther(*this, kObjectiveRange, density, conformant);
}

bool OtherConstraintResult::setRandom(double density, bool conformant) {
  return fillOther(*this, kConstraintRange, density, conformant);
}

bool VariableSolution::setRandom(double density, bool conformant) {
  // Variables are the one kind with two value lists, numbers and texts; both are offered to
  // fillParts.
  return fillSolutionPart(*this, kVariableRange, density, conformant, values, valuesString);
}

bool ObjectiveSolution::setRandom(double density, bool conformant) {
  return fillSolutionPart(*this, kObjectiveRange, density, conformant, values);
}

bool ConstraintSolution::setRandom(double density, bool conformant) {
  // For constraints the dual values take the place that `values` has in the other two parts.
  return fillSolutionPart(*this, kConstraintRange, density, conformant, dualValues);
}

bool ItemizedResult::setRandom(double density, bool conformant) {
  name = kRandomString;
  // Drawn before the list is sized, because drawEntryCount starts from this number. All items then
  // get the same text.
  numberOfItems = drawCount();
  fillTexts(density, category, description);
  item.assign(drawEntryCount(numberOfItems, conformant, 1), kRandomString);
  // Whether to have an empty list or none: the same here, but the draw belongs to the sequence.
  if (item.empty()) QVRand();
  return true;
}

bool OtherSolutionResults::setRandom(double density, bool conformant) {
  // Calls fillList directly, because fillHolder fixes the third argument at 1 and this list needs
  // 0.
  fillList(density, conformant, 0, numberOfOtherSolutionResults, otherSolutionResult);
  return true;
}

bool OtherSolverOutput::setRandom(double density, bool conformant) {
  return fillHolder(*this, density, conformant);
}

bool OptimizationSolutionSubstatus::setRandom(double density, bool conformant) {
  type = drawWord(conformant, "stoppedByLimit", "stoppedByBounds", "stoppedByPolice");
  fillTexts(density, description);
  return true;
}

bool OptimizationSolutionStatus::setRandom(double density, bool conformant) {
  type = drawWord(conformant, "optimal", "unsure", "sure");
  fillTexts(density, description);
  // If the draw fails, the list of substatuses is not touched.
  if (drawWithDensity(density)) fillHolder(*this, density, conformant);
  return true;
}

bool OptimizationSolution::setRandom(double density, bool conformant) {
  // The outer draw decides whether an index is set, the inner one which: -1 and -2 are the two
  // indexes in kObjectiveRange.
  if (drawWithDensity(density)) targetObjectiveIdx = drawWithDensity(density) ? -1 : -2;
  fillTexts(density, targetObjectiveName);
  // Can also store false, which leaves no trace in the written text.
  if (drawWithDensity(density)) weightedObjectives = QVRand() < 0.5;
  fillTexts(density, message);
  // The status is set without a density draw, unlike the parts in the next statement, so a
  // solution filled here has one at any density.
  status.emplace().setRandom(density, conformant);
  fillParts(density, conformant, variables, objectives, constraints, otherSolutionResults);
  return true;
}

bool OptimizationResult::setRandom(double density, bool conformant) {
  // The sizes are fixed rather than drawn. drawIndex and the index ranges use the same constants,
  // so the indexes in the solutions fit the sizes stated here.
  numberOfVariables = kVariableCount;
  numberOfObjectives = kObjectiveCount;
  numberOfConstraints = kConstraintCount;
  return fillHolder(*this, density, conformant);
}

}  // namespace qv
