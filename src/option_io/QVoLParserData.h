#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/GeneralTypes.h"
#include "option_io/QVoLScanner.h"

// The state of one parse. The grammar (QVoLGrammar.y) gives the element tree; its actions, with the
// checks and messages as data, are in namespace qv::qvol.

namespace qv {

class QVOption;

namespace qvol {

struct TextRule;
struct QuantityRule;
struct OtherOptionsRule;
struct JobListRule;
struct SectionRule;
struct ValueListRule;

/// The attributes of the element being read. Its texts point into the document.
struct Attributes {
  using Text = std::optional<std::string_view>;

  Text name, value, lbValue, ubValue, description, solver, category, unit, from, to, makeCopy;
  Text type;  ///< Also locationType and transportType.
  std::optional<double> groupWeight, lbDualValue, ubDualValue;
  std::optional<int> idx, sosIdx, mult, incr, numberOfEnumerations;
  std::optional<int> numberOfVariables, numberOfObjectives, numberOfConstraints;

  /// How many children the element declares, whichever numberOfX says so.
  std::optional<int> countAttribute;
};

/// How far a list has been read.
struct Progress {
  int declaredCount = 0;
  int childCount = 0;  ///< Including the child being read.

  bool complete() const { return childCount >= declaredCount; }
  int position() const { return childCount - 1; }
};

/// The entries of a list, one array for each field, as the setters take them. They hold the
/// entries that are there, whatever the list declares.
struct Entries {
  std::vector<int> indexes;
  std::vector<std::string> names;
  std::vector<double> values, lbValues, ubValues;
  std::vector<std::string> texts;  ///< Job IDs, paths, processes, string values or items.
  std::vector<std::string> fromPaths, toPaths;
  std::vector<bool> makeCopies;
};

}  // namespace qvol

struct QVoLParserData {
  QVoLScanner scanner;
  qvol::Attributes attributes;

  // The rules of the elements that are open.
  const qvol::TextRule* textRule = nullptr;
  const qvol::QuantityRule* quantityRule = nullptr;
  const qvol::OtherOptionsRule* otherOptionsRule = nullptr;
  const qvol::JobListRule* jobListRule = nullptr;
  const qvol::SectionRule* sectionRule = nullptr;
  const qvol::ValueListRule* valueListRule = nullptr;

  /// The rules of the children that the general, system, service and job parts have had.
  std::vector<const void*> childrenPresent;

  // The innermost list, and the lists whose children hold lists.
  qvol::Progress list;
  qvol::Entries entries;
  qvol::Progress sets, others, enumerations, solverOptions;

  // Of the <sos> being read.
  int sosIdx = 0;
  double groupWeight = 1;

  // How much the document has asked for: bytes in slots that a count declares, and indexes in runs.
  std::size_t slotBytesMade = 0;
  std::size_t indexesMade = 0;

  /// Ends the parse: prints the report for the message and the current token, and throws it as an
  /// ErrorClass.
  [[noreturn]] void fail(std::string_view message) const;

  void require(bool condition, const char* message) const {
    if (!condition) fail(message);
  }

  /// Starts the innermost list with the count that its element declares.
  void beginList() {
    list = {attributes.countAttribute.value_or(0)};
    entries = {};
  }

  /// Counts a child of a list, unless the list is complete, and makes way for its attributes.
  void beginEntry(qvol::Progress& parent, const char* tooMany) {
    require(!parent.complete(), tooMany);
    ++parent.childCount;
    attributes = {};
  }

  void requireComplete(const qvol::Progress& ended, const char* none, const char* tooFew) const {
    require(ended.complete(), ended.childCount == 0 ? none : tooFew);
  }

  /// No list of this document can spell out more entries.
  int roomForEntries() const;

  /// Accounts for `count` slots of `slotSize` bytes that are about to be made on the word of a
  /// count alone, before the entries are read. Refuses what is out of all proportion to the size
  /// of the document.
  void allowSlots(int count, std::size_t slotSize);

  /// The same for the indexes of a run.
  void allowIndexes(int count);
};

/// The state of the elements that QVoL shares with the other formats.
struct QVgLParserData {
  GeneralFileHeader header;
  int numberOfEl = -1;
  std::vector<int> el;
};

/// Has nothing to do: the arrays of the record free themselves.
inline void qvol_empty_vectors(QVoLParserData& /*data*/) {}

/// Parses the text into the options, with records that are new. Throws ErrorClass at the first
/// failure; what was stored until then stays.
void yygetQVOption(const std::string& text, QVOption& option, QVoLParserData& data,
                   QVgLParserData& group);

}  // namespace qv
