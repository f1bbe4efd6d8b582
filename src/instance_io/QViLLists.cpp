/*
 * Reads the variables, objectives and constraints sections through one template, parseList, which
 * is steered by a ListSection of names and messages and a table of attributes. parseEntry appends
 * each entry to the list and fills it in place through the table's readers; for an objective,
 * parseObjCoef then adds the coefficients. Repeats given by mult are only noted in Runs, and the
 * list is expanded once its count and memory need have been checked. Variables must be read before
 * objectives, whose coefficients are checked against them.
 */
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Model.h"
#include "instance_io/QViLSections.h"
#include "instance_io/Runs.h"

namespace qv {
namespace {

/// A var, obj or con element while its attributes are read.
template <class Entry>
struct Element {
  // Refers to the last element of the list, so nothing may be appended to that list while this
  // object is in use.
  Entry& entry;
  // Carried along because an attribute reader sees only the cursor and this object, not the
  // instance.
  int numberOfVariables;
  int mult = 1;
};

// The member pointer is a template argument, so each field gets a plain function that fits the
// table's function pointer. The field's type picks the readValue overload.
template <auto field, class Entry>
void readField(QViLCursor& cursor, Element<Entry>& element) {
  cursor.readValue(element.entry.*field);
}

// The repeat count stays out of the entry itself; parseEntry returns it for Runs.
template <class Entry>
void readMult(QViLCursor& cursor, Element<Entry>& element) {
  cursor.readMult(element.mult);
}

void readType(QViLCursor& cursor, Element<Variable>& element) {
  std::string type;
  cursor.readValue(type);
  if (type.empty() || !isVariableType(type[0])) cursor.fail("variable type not recognized");
  element.entry.type = type[0];
  // A variable of type B gets the upper bound 1 without an ub attribute.
  if (type[0] == 'B') element.entry.ub = 1;
}

void readSense(QViLCursor& cursor, Element<Objective>& element) {
  cursor.readValue(element.entry.maxOrMin);
  if (!isObjectiveSense(element.entry.maxOrMin)) {
    cursor.fail("maxOrMin attribute in objective must be a max or min");
  }
}

// The count is checked here because parseObjCoef later reads exactly that many <coef> elements.
// The test for zero variables relies on the variables section having been read already.
void readNumberOfObjCoef(QViLCursor& cursor, Element<Objective>& element) {
  int& count = element.entry.numberOfObjCoef;
  cursor.readValue(count);
  if (count < 0) cursor.fail("cannot have a negative number of objective function coefficients");
  if (count > 0 && element.numberOfVariables == 0) {
    cursor.fail("we have zero variables, but have objective function coefficients");
  }
}

// These names differ in their first letter, so one letter selects the row. A misspelt "lower"
// therefore selects lb and fails with the message about the lower bound, not with the general one.
constexpr QViLAttribute<Element<Variable>> kVarAttributes[] = {
    {"n", "name", "error in variables name attribute", "too many variable name attributes",
     readField<&Variable::name>},
    {"l", "lb", "error in variables lower bound attribute", "too many variable lb attributes",
     readField<&Variable::lb>},
    {"u", "ub", "error in variables upper bound attribute", "too many variable ub attributes",
     readField<&Variable::ub>},
    {"t", "type", "error in variables type attribute", "too many variable type attributes",
     readType},
    {"m", "mult", "error in variables mult attribute", "too many variable mult attributes",
     readMult},
};

// Order matters, because the first matching selector wins: "nu" must precede "n" and "ma" must
// precede "m". With "n" first, numberOfObjCoef would be taken for a misspelt name.
constexpr QViLAttribute<Element<Objective>> kObjAttributes[] = {
    {"nu", "numberOfObjCoef", "error in objective numberOfObjCoef attribute",
     "too many obj numberOfObjCoef attributes", readNumberOfObjCoef},
    {"n", "name", "error in objective name attribute", "too many obj name attributes",
     readField<&Objective::name>},
    {"ma", "maxOrMin", "error in objective maxOrMin attribute", "too many obj maxOrMin attributes",
     readSense},
    {"m", "mult", "error in objective mult attribute", "too many obj mult attributes", readMult},
    {"c", "constant", "error in objective constant attribute", "too many obj constant attributes",
     readField<&Objective::constant>},
    {"w", "weight", "error in objective weight attribute", "too many obj weight attributes",
     readField<&Objective::weight>},
};

constexpr QViLAttribute<Element<Constraint>> kConAttributes[] = {
    {"n", "name", "error in constraints name attribute", "too many con name attributes",
     readField<&Constraint::name>},
    {"l", "lb", "error in constraint lb attribute", "too many con lb attributes",
     readField<&Constraint::lb>},
    {"u", "ub", "error in constraint ub attribute", "too many con ub attributes",
     readField<&Constraint::ub>},
    {"c", "constant", "error in constraint constant attribute", "too many con constant attributes",
     readField<&Constraint::constant>},
    {"m", "mult", "error in constraints mult attribute", "too many con mult attributes", readMult},
};

/// What sets one list section apart: its names, and the messages that do not follow from them.
struct ListSection {
  // Names are kept without brackets; the start and end tags and several messages are put together
  // from them.
  std::string name;
  std::string entry;
  std::string countAttribute;
  bool countDefaultsToOne = false;
  std::string_view wrongCountAttribute;
  std::string_view negativeCount;
  std::string_view badClosing;
  std::string_view entryEndTagUnclosed;
};

// Leaves the cursor before the end of the start tag, since the caller decides there between the
// empty and the full form. When the count may default, <objectives> alone gives 1.
int parseCount(QViLCursor& cursor, const ListSection& section) {
  cursor.skipSpace();
  if (section.countDefaultsToOne && cursor.lookingAt(">")) return 1;
  cursor.expect(section.countAttribute, section.wrongCountAttribute);
  int count = 0;
  cursor.readValue(count);
  if (count < 0) cursor.fail(section.negativeCount);
  return count;
}

/// Reads one entry after its name, appends it to the list and returns its mult.
template <class Entry>
int parseEntry(QViLCursor& cursor, QVInstance& instance, const ListSection& section,
               std::span<const QViLAttribute<Element<Entry>>> attributes,
               std::vector<std::optional<Entry>>& entries) {
  // The entry is appended before its attributes are read, so it is filled in place and is the last
  // of the list from here on.
  Element<Entry> element{entries.emplace_back().emplace(),
                         instance.instanceData.variables->numberOfVariables};
  // The writer leaves out a weight of 1.
  if constexpr (std::is_same_v<Entry, Objective>) element.entry.weight = 1;
  readAttributes(cursor, attributes, element);
  // readAttributes stops at "/" or ">", so a slash here means the empty form, and ">" must follow
  // it directly.
  const bool empty = cursor.accept("/");
  if (!cursor.accept(">")) cursor.fail("incorrect end of <" + section.entry + "> element");
  if constexpr (std::is_same_v<Entry, Objective>) {
    // Without this check parseObjCoef would look for <coef> elements behind an element that is
    // already closed.
    if (empty && element.entry.numberOfObjCoef > 0) {
      cursor.fail("numberOfObjCoef is positive, but the <obj> element is empty");
    }
    // The list being filled is the objectives list itself, not yet expanded, so the last position
    // is this entry.
    parseObjCoef(cursor, sizeOf(entries) - 1, instance);
  }
  if (!empty) {
    const std::string endTag = "</" + section.entry;
    if (!cursor.acceptNext(endTag)) cursor.fail(endTag + "> element missing");
    cursor.expect(">", section.entryEndTagUnclosed);
  }
  return element.mult;
}

// Estimates what one copy of the entry takes: the struct, the text of its name and, for an
// objective, its coefficients.
template <class Entry>
double bytesOf(const Entry& entry) {
  std::size_t bytes = sizeof(entry) + entry.name.size();
  if constexpr (std::is_same_v<Entry, Objective>) bytes += entry.coef.size() * sizeof(ObjCoef);
  return bytes;
}

template <class Entry>
bool parseList(QViLCursor& cursor, QVInstance& instance, const ListSection& section,
               std::span<const QViLAttribute<Element<std::type_identity_t<Entry>>>> attributes,
               int& count, std::vector<std::optional<Entry>>& entries) {
  // A missing section is accepted and leaves the count and the list as they were.
  if (!cursor.acceptNext("<" + section.name)) return true;
  // Written through the reference before any entry is read, so parseEntry already finds
  // numberOfVariables in the instance.
  count = parseCount(cursor, section);
  const auto failCount = [&](const std::string& comparison) {
    cursor.fail("attribute " + section.countAttribute + " is " + comparison +
                " than actual number found");
  };

  Runs runs(entries, count, cursor.remaining());
  double bytes = 0;
  // A count of 0 allows the empty form, or a start tag followed directly by the end tag; an entry
  // in between fails at the check for the end tag.
  if (count == 0) {
    if (cursor.acceptNext("/>")) return true;
    cursor.expect(">", "improperly closed " + section.name + " tag");
  } else {
    const std::string entryTag = "<" + section.entry;
    cursor.expect(">", section.badClosing);
    // Passes the first entry's tag name, and the loop condition passes the later ones, so
    // parseEntry starts right behind the name each time.
    cursor.expect(entryTag, "there must be at least one " + entryTag + "> element");
    do {
      const int mult = parseEntry(cursor, instance, section, attributes, entries);
      runs.repeatLast(mult);
      bytes += mult * bytesOf(*entries.back());
      cursor.skipSpace();
      // A further entry stands for at least one more, so it is added as 1 and an excess is caught
      // before that entry is read. With a count of 3 and two entries of mult 2, the sizes are 2
      // and then 4, and the second fails.
      if (runs.size() + cursor.lookingAt(entryTag) > count) failCount("less");
    } while (cursor.accept(entryTag));
    if (runs.size() < count) failCount("greater");
  }

  const std::string endTag = "</" + section.name;
  cursor.expect(endTag, "cannot find " + endTag + "> tag");
  cursor.expect(">", "improperly formed " + endTag + "> tag");
  // A short entry with a large mult can need far more memory than its text, so the total is
  // checked before the copies are made.
  requireMemory(bytes);
  runs.expand();
  return true;
}

}  // namespace

bool parseVariables(QViLCursor& cursor, QVInstance& instance) {
  const ListSection section = {
      .name = "variables",
      .entry = "var",
      .countAttribute = "numberOfVariables",
      .wrongCountAttribute = "incorrect numberOfVariables attribute in <variables tag>",
      .negativeCount = "there must be a nonnegative number of variables",
      .badClosing = "variables element does not have a proper closing >",
      .entryEndTagUnclosed = "</var> element missing >",
  };
  Variables& list = *instance.instanceData.variables;
  return parseList(cursor, instance, section, kVarAttributes, list.numberOfVariables, list.var);
}

// The count attribute may be left out here: <objectives> then stands for one objective.
bool parseObjectives(QViLCursor& cursor, QVInstance& instance) {
  const ListSection section = {
      .name = "objectives",
      .entry = "obj",
      .countAttribute = "numberOfObjectives",
      .countDefaultsToOne = true,
      .wrongCountAttribute = "incorrect numberOfObjectives attribute in <objectives> tag",
      .negativeCount = "cannot have a negative number of objectives",
      .badClosing = "the objectives element does not have a proper closing",
      .entryEndTagUnclosed = "</obj> element missing",
  };
  Objectives& list = *instance.instanceData.objectives;
  // parseObjCoef reaches this same list through the instance, which is why parseEntry passes it a
  // position only.
  return parseList(cursor, instance, section, kObjAttributes, list.numberOfObjectives, list.obj);
}

bool parseConstraints(QViLCursor& cursor, QVInstance& instance) {
  const ListSection section = {
      .name = "constraints",
      .entry = "con",
      .countAttribute = "numberOfConstraints",
      .wrongCountAttribute = "incorrect numberOfConstraints attribute in <constraints> tag",
      .negativeCount = "cannot have a negative number of constraints",
      .badClosing = "the constraints element does not have a proper closing",
      .entryEndTagUnclosed = "</con> element missing >",
  };
  Constraints& list = *instance.instanceData.constraints;
  return parseList(cursor, instance, section, kConAttributes, list.numberOfConstraints, list.con);
}

bool parseObjCoef(QViLCursor& cursor, int position, QVInstance& instance) {
  auto& objectives = instance.instanceData.objectives->obj;
  if (!hasIndex(objectives, position)) {
    cursor.fail("we can't have objective function coefficients without an objective function");
  }
  Objective& objective = *objectives[position];
  const auto& variables = instance.instanceData.variables->var;
  // The declared count is not yet backed by elements, so the reservation is capped: 2000000000
  // declared over 10 variables reserves room for 10. The vector still grows if more follow.
  objective.coef.reserve(std::min(objective.numberOfObjCoef, sizeOf(variables)));
  for (int k = 0; k < objective.numberOfObjCoef; ++k) {
    ObjCoef& coef = objective.coef.emplace_back();
    cursor.expect("<coef", "improper <coef> element");
    cursor.expect("idx", "incorrect idx attribute in objective function <idx> tag");
    cursor.readValue(coef.idx);
    // The variables have been expanded by now, so an index counts repeated ones: a single var with
    // mult 5 allows 0 to 4.
    if (!hasIndex(variables, coef.idx))
      cursor.fail("variable index out of range in <coef> element");
    cursor.expect(">", "incorrect <coef> element");
    // The number must fill the text up to the next "<"; anything else between the tags is a fault.
    coef.value = cursor.atofmod1(cursor.contentEnd("improper </coef> tag"));
    cursor.expect("</coef", "improper </coef> element");
    cursor.expect(">", "incorrect </coef> element");
  }
  return true;
}

}  // namespace qv
