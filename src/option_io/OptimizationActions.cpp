/*
 * Turns the steps of parsing the optimization part into checks and into calls on the QVOption.
 * Attributes gather in data.attributes and list entries in the parallel arrays of data.entries,
 * until the end of an element or list hands them to a setter. The rules of the current section and
 * value list are kept in data as pointers, so the matching begin function has to run before the
 * functions that read them. A broken rule or a setter that returns false ends the parsing with an
 * error.
 */
#include "option_io/OptimizationActions.h"

#include <algorithm>

#include "common/Base64.h"
#include "common/Text.h"

namespace qv::qvol {
namespace {

/// The text is followed by its closing quote, which ends any number.
double numberOrNaN(const Attributes::Text& attribute) {
  return attribute ? numberOf(attribute->data()) : QVNaN();
}

// Reads idx without a test, so checkEntry must have run for this entry. The reservation is capped
// by what the document can hold: a 600-byte document that declares 1000000 entries reserves 100
// names, at six bytes for the shortest entry.
void addIndexAndName(Data& data) {
  // The names are the bulk of a long list; this spares moving them as it grows.
  data.entries.names.reserve(std::min(data.list.declaredCount, data.roomForEntries()));
  data.entries.indexes.push_back(*data.attributes.idx);
  // A missing name is stored as an empty string, which keeps names in step with indexes.
  data.entries.names.push_back(textOf(data.attributes.name));
}

void addBounds(Data& data, double lower, double upper) {
  addIndexAndName(data);
  data.entries.lbValues.push_back(lower);
  data.entries.ubValues.push_back(upper);
}

// addRun and decodeIndexes refuse a surplus themselves, so what remains to be caught here is a
// shortage.
IndexSpan completeIndexes(const Data& data, const QVgLParserData& group) {
  data.require(sizeOf(group.el) == group.numberOfEl, "fewer data elements than specified");
  return group.el;
}

}  // namespace

// Puts the OptimizationOption in place that beginBasis later dereferences.
void beginOptimization(QVOption& option, Data& data) {
  option.optimization.emplace();
  data.attributes = {};
}

// The attribute is checked first, so a negative count is refused with its own message before the
// setter sees it.
void readDimension(QVOption& option, Data& data, const SectionRule& rule, int count) {
  readAttribute(data, rule.dimensionAttribute, count);
  data.require((option.*rule.setDimension)(count), rule.dimensionRefused);
}

void beginSection(Data& data, const SectionRule& rule) {
  // Keeps the address, so the rule must outlive the section; the constants in OptimizationRules.h
  // do.
  data.sectionRule = &rule;
  data.attributes = {};
}

void checkSection(QVOption& option, Data& data) {
  const SectionRule& rule = *data.sectionRule;
  // Without the attribute the section has no <other> elements, and the setter is still called,
  // with 0.
  data.others = {data.attributes.countAttribute.value_or(0)};
  data.allowSlots(data.others.declaredCount, rule.otherSize);
  data.require((option.*rule.setNumberOfOthers)(data.others.declaredCount),
               rule.numberOfOthersRefused);
}

// ---- Entries and their lists

void beginEntry(Data& data) { data.beginEntry(data.list, data.sectionRule->tooManyEntries); }

// The sign is tested before the position, so positionOf gets only an index that the section's kind
// accepts.
void readIdx(const QVOption& option, Data& data, int idx) {
  const SectionRule& rule = *data.sectionRule;
  readAttribute(data, kIdx, idx);
  data.require(rule.kind.accepts(idx), rule.wrongSign);
  const int dimension = (option.*rule.getDimension)();
  // A negative dimension sets no limit. Otherwise positions end at dimension - 1: with a dimension
  // of 3, position 2 passes and 3 is refused.
  data.require(dimension < 0 || rule.kind.positionOf(idx) < dimension, rule.beyondDimension);
}

// Refuses an attribute that is present but empty. An absent one passes, since an empty optional
// differs from any text, and becomes NaN when the entry ends.
void checkNumeric(const Data& data, const TextAttribute& rule) {
  data.require(data.attributes.*rule.slot != "", "expected an integer or floating point value");
}

// After this, idx is set for certain. Sections without an idxMissing message get the index of the
// first position.
void checkEntry(Data& data) {
  if (data.attributes.idx) return;
  const SectionRule& rule = *data.sectionRule;
  if (rule.idxMissing) data.fail(rule.idxMissing);
  data.attributes.idx = rule.kind.indexAt(0);
}

void beginValueList(Data& data, const ValueListRule& rule) {
  data.valueListRule = &rule;
  data.attributes = {};
}

// A missing value becomes NaN instead of being skipped, so that values stays parallel to indexes.
void endValueEntry(Data& data) {
  addIndexAndName(data);
  data.entries.values.push_back(numberOrNaN(data.attributes.value));
}

void endStringEntry(Data& data) {
  addIndexAndName(data);
  data.entries.texts.push_back(textOf(data.attributes.value));
}

void endBoundsEntry(Data& data) {
  addBounds(data, numberOrNaN(data.attributes.lbValue), numberOrNaN(data.attributes.ubValue));
}

// The dual values were read as numbers already, while the bounds in endBoundsEntry are still text
// and are converted there.
void endDualEntry(Data& data) {
  const Attributes& given = data.attributes;
  addBounds(data, given.lbDualValue.value_or(QVNaN()), given.ubDualValue.value_or(QVNaN()));
}

void endValueList(QVOption& option, Data& data) {
  const ValueListRule& rule = *data.valueListRule;
  // Checked before storing, because the setter gets the declared count together with the arrays.
  data.requireComplete(data.list, rule.none, rule.tooFew);
  data.require(rule.store(option, data), rule.refused);
}

// ---- Special ordered sets

void beginSosList(Data& data, int count) {
  // Cleared before the count is read; a count left over from an earlier element would make this
  // one look like a repeat.
  data.attributes = {};
  readAttribute(data, kNumberOfSOS, count);
  data.sets = {count};
  // The <var> entries of each <sos> form a value list, and endValueList stores them through this
  // rule.
  data.valueListRule = &kSosWeights;
}

void beginSos(Data& data) { data.beginEntry(data.sets, "too many SOS branching weights"); }

void readSosIdx(Data& data, int sosIdx) {
  data.require(sosIdx >= 0, "SOS index must be nonnegative");
  readAttribute(data, kSosIdx, sosIdx);
}

// Moves the index and weight of the set out of data.attributes, which its <var> entries use as
// well. They stay in data until kSosWeights passes them on. A set without a groupWeight gets 1.
void checkSos(Data& data) {
  const Attributes& given = data.attributes;
  data.require(given.sosIdx.has_value(), "SOS index required");
  data.require(given.countAttribute.has_value(), "numberOfVar required");
  data.sosIdx = *given.sosIdx;
  data.groupWeight = given.groupWeight.value_or(1);
  data.beginList();
}

void endSosList(const Data& data) {
  data.requireComplete(data.sets, "expected at least one <sos> element",
                       "fewer <sos> elements than specified");
}

// ---- Index lists and bases

void beginIndexes(const Data& data, QVgLParserData& group) {
  // The count must be present; checkEnumeration makes sure of it before it calls this.
  group.numberOfEl = *data.attributes.countAttribute;
  group.el.clear();
}

// Appends mult indexes that start at first and grow by incr: first 5, mult 3 and incr 2 give 5, 7,
// 9. Without the attributes, the run is first alone. Both are emptied as they are taken, so the
// next <el> neither inherits them nor counts as a repeat.
void addRun(Data& data, QVgLParserData& group, int first) {
  // The other attributes are those of the enclosing element, and stay.
  const int mult = std::exchange(data.attributes.mult, {}).value_or(1);
  const int incr = std::exchange(data.attributes.incr, {}).value_or(0);
  // Compares mult with the space left, since adding it to the size could overflow.
  data.require(mult <= group.numberOfEl - sizeOf(group.el), "more data elements than specified");
  data.require(runFitsInt(first, mult, incr), "<el> run does not fit in 32 bits");
  // Charged before the loop, so a short run element with a huge mult is refused before the vector
  // grows.
  data.allowIndexes(mult);
  // The 64-bit k keeps the product from overflowing where the sum still fits: from -2000000000
  // with incr 1000000000, the fourth index adds 3000000000 and comes to 1000000000.
  for (long long k = 0; k < mult; ++k) group.el.push_back(static_cast<int>(first + k * incr));
}

// Replaces the contents of group.el. The text is longer than the data it encodes, 16 digits for
// three 4-byte integers, so the document's own length bounds the result.
void decodeIndexes(const Data& data, QVgLParserData& group, int size, std::string_view text) {
  data.require(size == sizeof(int),
               "base 64 encoded with a size of int different than on this machine");
  std::string digits(text);
  // White space, such as line breaks within the data, is not part of the digits.
  std::erase_if(digits, isSpace);
  group.el = Base64::decodeArray<int>(digits);
  data.require(sizeOf(group.el) == group.numberOfEl,
               "base 64 data length does not match numberOfEl");
}

void beginBasis(QVOption& option, Data& data) {
  data.sectionRule->makeBasis(*option.optimization);
  data.attributes = {};
}

void endBasisList(QVOption& option, Data& data, const QVgLParserData& group, int status) {
  const SectionRule& rule = *data.sectionRule;
  if (!option.setInitBasisStatus(rule.object, status, completeIndexes(data, group))) {
    // Status counts from 1 and the names from 0, so status 1 takes the first name.
    std::string message = std::string("set ") + rule.basisName + " ";
    data.fail(message.append(kBasisStatusNames[status - 1]).append(" failed"));
  }
  // Empties the count, so that the next status list of the same basis can give its own.
  data.attributes = {};
}

// ---- Other options

void beginOther(Data& data) { data.beginEntry(data.others, data.sectionRule->tooManyOthers); }

// Sets up the two separate lists of an <other> element, its entries and its enumerations, and
// stores its attributes at once, before those of its children take their place.
void checkOther(QVOption& option, Data& data) {
  const Attributes& given = data.attributes;
  data.require(given.name.has_value(), "<other> element requires name attribute");
  data.beginList();
  data.enumerations = {given.numberOfEnumerations.value_or(0)};
  // Both charges go to one running total for the document, so many modest counts are limited as
  // well as a single large one.
  data.allowSlots(data.list.declaredCount, data.sectionRule->otherEntrySize);
  data.allowSlots(data.enumerations.declaredCount, sizeof(OtherOptionEnumeration));
  data.require((option.*data.sectionRule->setOtherAttributes)(
                   data.others.position(), data.list.declaredCount, data.enumerations.declaredCount,
                   textOf(given.name), textOf(given.value), textOf(given.solver),
                   textOf(given.category), textOf(given.type), textOf(given.description)),
               "<other> element could not be initialed");
}

// Entries of <other> go to the option one at a time by position, with values and bounds still as
// text, instead of gathering in data.entries.
void endOtherEntry(QVOption& option, const Data& data) {
  const SectionRule& rule = *data.sectionRule;
  const Attributes& given = data.attributes;
  data.require((option.*rule.setOtherEntry)(data.others.position(), data.list.position(),
                                            *given.idx, textOf(given.name), textOf(given.value),
                                            textOf(given.lbValue), textOf(given.ubValue)),
               rule.otherEntryRefused);
}

void beginEnumeration(Data& data) {
  data.beginEntry(data.enumerations, "more <enumeration> elements than specified");
}

void checkEnumeration(const Data& data, QVgLParserData& group) {
  data.require(data.attributes.countAttribute.has_value(),
               "<other> element enumeration requires numberOfEl attribute");
  // An empty value is left out when written.
  data.require(!data.attributes.value.value_or("").empty(),
               "<other> element enumeration requires value attribute");
  beginIndexes(data, group);
}

// Still finds the value and description of the <enumeration>, because addRun takes only mult and
// incr from the attributes.
void endEnumeration(QVOption& option, const Data& data, const QVgLParserData& group) {
  data.require(option.setOtherOptionEnumeration(
                   data.sectionRule->object, data.others.position(), data.enumerations.position(),
                   group.numberOfEl, textOf(data.attributes.value),
                   textOf(data.attributes.description), completeIndexes(data, group)),
               "set <other> option enumeration failed");
}

void endOther(const Data& data) {
  data.require(data.list.complete(), data.sectionRule->tooFewEntries);
  data.require(data.enumerations.complete(), "fewer <enumeration> elements than specified");
}

// ---- Solver options

void beginSolverOptions(QVOption& option, Data& data, int count) {
  data.attributes = {};
  readAttribute(data, kNumberOfSolverOptions, count);
  // Keeps the full count for the check in endSolverOptions, while storage is cut to what fits:
  // 5000 declared in a 600-byte document get 100 slots.
  data.solverOptions = {count};
  // A list that declares more than the document has room for will be refused at its end.
  const int slots = std::min(count, data.roomForEntries());
  data.allowSlots(slots, sizeof(SolverOption));
  data.require(option.setNumberOfSolverOptions(slots), "setNumberOfSolverOptions failed");
}

void beginSolverOption(Data& data) {
  ++data.solverOptions.childCount;
  data.attributes = {};
}

void checkSolverOption(Data& data) {
  data.require(data.attributes.name.has_value(), "name attribute must be present");
  data.beginList();
}

void addItem(Data& data, std::string_view text) {
  // Tested before counting: with two items declared, the third is refused here.
  data.require(!data.list.complete(), "more <item> elements than specified");
  ++data.list.childCount;
  data.entries.texts.emplace_back(text);
}

// The items come from data.entries.texts, where addItem put them. The list must be complete,
// because the declared count is passed along with them.
void endSolverOption(QVOption& option, Data& data) {
  data.requireComplete(data.list, "expected at least one <item> element",
                       "fewer <item> elements than specified");
  const Attributes& given = data.attributes;
  data.require(option.setSolverOptionContent(
                   data.solverOptions.position(), data.list.declaredCount, textOf(given.name),
                   textOf(given.value), textOf(given.solver), textOf(given.category),
                   textOf(given.type), textOf(given.description), data.entries.texts),
               "setSolverOptionContent failed");
}

// The flag only selects the message; the test is the same for both forms of the element.
void endSolverOptions(const Data& data, bool emptyTag) {
  data.require(data.solverOptions.complete(), emptyTag
                                                  ? "expected at least one <solverOption> element"
                                                  : "fewer <solverOption> elements than specified");
}

}  // namespace qv::qvol
