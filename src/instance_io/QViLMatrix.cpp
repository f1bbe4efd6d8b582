/*
 * Reads the sparse matrix of the linear constraints: start, then colIdx or rowIdx, then value.
 * Each array passes through an ArrayParser, which takes el runs or Base64 data and notes the first
 * run that breaks the caller's rule; the caller compares the number of entries before it takes the
 * expanded array. The checks build on each other: start must end at numberOfValues, and the index
 * array is checked against the length of start. The dimensions come from the variables and
 * constraints, which must have been read before.
 */
#include <algorithm>
#include <iostream>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Base64.h"
#include "common/Model.h"
#include "common/Text.h"
#include "instance_io/QViLSections.h"
#include "instance_io/Runs.h"

namespace qv {
namespace {

/// What sets one of the four array elements apart.
struct ArrayElement {
  // Written without brackets, since both tags and messages are built from it.
  std::string name;
  /// How the messages about el attributes call the array.
  std::string attributeOwner;
  /// The most entries that el elements may stand for.
  long long limit;
  std::string pastLimit;
};

template <class T>
struct El {
  // With the defaults an <el> stands for one entry. A mult of 3 and an incr of 2 over the content
  // 4 stand for 4, 6, 8.
  int mult = 1;
  T incr = 0;
};

/// Reads the content of an array element: el runs, or Base64 data. The caller checks the number of
/// entries, and only then has the runs expanded.
template <class T>
class ArrayParser {
 public:
  ArrayParser(QViLCursor& cursor, ArrayElement element)
      : cursor_(cursor),
        element_(std::move(element)),
        runs_(entries_, element_.limit, cursor.remaining()) {}

  /// Reads up to the end of the element. `allowed(first, last)` judges each run by its two ends.
  template <class Rule>
  void parse(Rule allowed) {
    const auto judge = [&](T first, T last) {
      // The rule is called first, even after an offence, because the rule for start keeps track of
      // the previous run. The offence is only remembered here, so that the caller can report a
      // wrong count before it.
      if (!allowed(first, last) && !firstOffence_) firstOffence_ = cursor_;
    };
    cursor_.skipSpace();
    if (cursor_.lookingAt("<el")) {
      parseRuns(judge);
    } else {
      parseBinary();
      for (const T entry : entries_) judge(entry, entry);
    }
    const std::string endTag = "</" + element_.name;
    cursor_.expect(endTag, "cannot find " + endTag + "> tag");
    cursor_.expect(">", "improperly formed " + endTag + "> tag");
  }

  // Counts repeated entries as well, although they are not yet expanded.
  long long size() const { return runs_.size(); }

  /// Fails, at the first run that was not allowed, if there is one.
  void requireAllowed(std::string_view rule) const {
    if (firstOffence_) firstOffence_->fail(rule);
  }

  // Gives the entries away, so it is meant to be called once, after the checks.
  std::vector<T> take() {
    runs_.expand();
    return std::move(entries_);
  }

 private:
  template <class Judge>
  void parseRuns(Judge judge) {
    // The table holds views of these two messages, so the strings must live as long as it does.
    const std::string wrongMult = "error in " + element_.attributeOwner + " mult attribute";
    const std::string wrongIncr = "error in " + element_.attributeOwner + " incr attribute";
    const QViLAttribute<El<T>> attributes[] = {
        {"m", "mult", wrongMult, "too many el mult attributes",
         [](QViLCursor& cursor, El<T>& el) { cursor.readMult(el.mult); }},
        {"i", "incr", wrongIncr, "too many el incr attributes",
         [](QViLCursor& cursor, El<T>& el) { cursor.readValue(el.incr); }},
    };

    while (cursor_.acceptNext("<el")) {
      El<T> el;
      // A plain <el> needs no attribute parsing.
      if (!cursor_.accept(">")) {
        readAttributes(cursor_, attributes, el);
        cursor_.expect(">", "improperly formed <el> tag");
      }
      cursor_.skipSpace();
      const char* end = cursor_.contentEnd("cannot find an </el>");
      // Checked before the entry is stored: with a limit of 10 and 8 entries so far, a mult of 3
      // gives 11 and fails. The sum is a long long, so a large mult cannot overflow it.
      if (size() + el.mult > element_.limit) cursor_.fail(element_.pastLimit);
      if constexpr (std::is_same_v<T, int>) {
        const int first = entries_.emplace_back(cursor_.atoimod1(end));
        // Must come before the last entry is worked out below, which is then known to fit an int.
        if (!runFitsInt(first, el.mult, el.incr)) {
          cursor_.fail("mult and incr lead to an integer that does not fit in 32 bits");
        }
        // The product is formed in 64 bits. A negative incr makes the last entry the smaller one:
        // 7 with mult 4 and incr -2 ends at 7 + 3 * -2 = 1.
        judge(first, first + (el.mult - 1LL) * el.incr);
      } else {
        // Runs of doubles are not judged; the rule of the one double array, value, allows
        // everything.
        entries_.push_back(cursor_.atofmod1(end));
      }
      // Applies to the entry just appended, so it has to follow the append.
      runs_.repeatLast(el.mult, el.incr);
      cursor_.expect("</el", "cannot find an </el>");
      cursor_.expect(">", "improperly formed </el> tag");
    }
  }

  void parseBinary() {
    int entrySize = 0;
    const std::optional<std::string_view> text = parseBase64(cursor_, entrySize);
    if (!text) cursor_.fail("<" + element_.name + "> must have children or base64 data");
    // The size has to match before decoding, because the bytes are turned straight into values of
    // T.
    if (entrySize != sizeof(T)) {
      cursor_.fail(std::is_same_v<T, int>
                       ? "base 64 encoded with a size of int different than on this machine"
                       : "base 64 encoded with a size of double different than on this machine");
    }
    entries_ = Base64::decodeArray<T>(*text);
    if constexpr (std::is_same_v<T, double>) {
      for (double& value : entries_) {
        std::cout << value << '\n';
        // Numbers written as text are clamped in atofmod1, which decoded ones do not pass through.
        value = clampInfinity(value);
      }
    }
  }

  QViLCursor& cursor_;
  ArrayElement element_;
  // Must be declared before runs_, as must element_: members are initialized in this order, and
  // runs_ is built from both.
  std::vector<T> entries_;
  Runs<T> runs_;
  std::optional<QViLCursor> firstOffence_;
};

// Returns false only if the tag is absent. Otherwise the cursor ends on the first character of the
// content that is not white space.
bool acceptStartTag(QViLCursor& cursor, const std::string& name) {
  if (!cursor.acceptNext("<" + name)) return false;
  cursor.expect(">", "improperly formed <" + name + "> element");
  cursor.skipSpace();
  return true;
}

/// What sets rowIdx and colIdx apart.
struct IndexElement {
  std::string name;
  /// What an entry indexes: "row" or "column".
  std::string minor;
  // The major dimension is the number of lines that start divides the entries into; the minor one
  // bounds the indexes.
  int majorDimension;
  int minorDimension;
  std::string_view wrongStartCount;
};

bool parseIndexes(QViLCursor& cursor, const IndexElement& element,
                  const LinearConstraintCoefficients& matrix, IntVector& indexes) {
  const std::string& name = element.name;
  if (!acceptStartTag(cursor, name)) return false;
  // start holds one entry for each line plus a final one: 3 rows need 4 start elements.
  if (matrix.numberOfStartElements - 1 != element.majorDimension) {
    cursor.fail(element.wrongStartCount);
  }
  ArrayParser<int> array(cursor, {name, name, matrix.numberOfValues,
                                  "number of " + name + " elements exceeds the number declared"});
  array.parse([&](int first, int last) {
    // A run may fall as well as rise, so both ends are compared with both bounds; all entries
    // between them then lie in range too.
    return std::min(first, last) >= 0 && std::max(first, last) < element.minorDimension;
  });
  if (array.size() != matrix.numberOfValues) {
    // Runs of el are stopped at the limit while being read, so only Base64 data can bring too many
    // entries this far.
    const std::string comparison = array.size() > matrix.numberOfValues ? "less" : "greater";
    cursor.fail("numberOfLinearCoefficients attribute " + comparison + " than number of " +
                element.minor + " indices found");
  }
  array.requireAllowed(element.minor + " index out of range in <" + name + "> element");
  indexes = IntVector(array.take());
  return true;
}

// Accepts groups of four characters with at most two padding signs at the end. "QUI=" passes;
// "A===" keeps one "=" after two are removed and fails. An empty text passes.
bool isBase64(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) text.remove_suffix(1);
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (toLower(c) >= 'a' && toLower(c) <= 'z') || isDigit(c) || c == '+' || c == '/';
  });
}

}  // namespace

bool parseLinearConstraintCoefficients(QViLCursor& cursor, QVInstance& instance) {
  if (!cursor.acceptNext("<linearConstraintCoefficients")) return true;
  cursor.expect("numberOfValues",
                "incorrect numberOfValues attribute in <linearConstraintCoefficients> tag");
  int count = 0;
  cursor.readValue(count);
  // Zero is refused too, so a problem without linear coefficients has to leave the whole element
  // out.
  if (count <= 0) cursor.fail("the number of nonlinear nonzeros must be positive");
  if (instance.instanceData.variables->numberOfVariables == 0) {
    cursor.fail("we have zero variables, but A matrix coefficients");
  }
  // Stored before the arrays are read, because each of their parsers compares its entries with it.
  instance.instanceData.linearConstraintCoefficients->numberOfValues = count;

  // The count is positive here, so the empty form is a fault in either case; only the message
  // differs.
  if (cursor.acceptNext("/")) {
    cursor.fail(cursor.lookingAt(">")
                    ? "numberOfValues positive, but there are no values"
                    : "the linearConstraintCoefficients element does not have a proper closing");
  }
  cursor.expect(">", "the <linearConstraintCoefficients> element does not have a proper closing");

  if (!parseStart(cursor, instance)) cursor.fail("error processing <start> element");
  const bool rowMajor = parseColIdx(cursor, instance);
  const bool columnMajor = parseRowIdx(cursor, instance);
  if (!rowMajor && !columnMajor) cursor.fail("must have either RowIdx or ColIdx");
  // colIdx was tried before rowIdx, so one that follows rowIdx is found only by trying again. Both
  // orders of a double index are refused this way.
  if (columnMajor && (rowMajor || parseColIdx(cursor, instance))) {
    cursor.fail("cannot store by both row and column");
  }
  if (!parseValue(cursor, instance)) cursor.fail("could not parse <value> element");

  cursor.expect("</linearConstraintCoefficients",
                "cannot find </linearConstraintCoefficients> tag");
  cursor.expect(">", "improperly formed </linearConstraintCoefficients> tag");
  return true;
}

bool parseStart(QViLCursor& cursor, QVInstance& instance) {
  if (!acceptStartTag(cursor, "start")) return false;
  InstanceData& data = instance.instanceData;
  LinearConstraintCoefficients& matrix = *data.linearConstraintCoefficients;
  // Whether start describes rows or columns is not known until the index element is read, so the
  // larger dimension sets the limit. With 3 rows and 5 columns up to 6 entries pass here, and
  // colIdx then demands exactly 4.
  const int lines =
      std::max(data.variables->numberOfVariables, data.constraints->numberOfConstraints);
  ArrayParser<int> array(
      cursor, {"start", "starts", lines + 1LL,
               "number of start elements exceeds the maximum number of rows or columns plus  1"});
  // The last entry of the run before; empty until the first run, which must begin at 0.
  std::optional<int> previous;
  array.parse([&](int first, int last) {
    const bool inOrder = (previous ? first >= *previous : first == 0) && last >= first;
    // Updated even if the run is out of order, so that after parsing it holds the last entry of
    // the array.
    previous = last;
    return inOrder;
  });
  // An empty optional equals no number, so a start without entries fails here as well. Together
  // with the order rule, this keeps every start element between 0 and numberOfValues.
  if (previous != matrix.numberOfValues) {
    cursor.fail("the value of the last start element is not equal to numberOfValues");
  }
  array.requireAllowed("the start elements must begin at 0 and must not decrease");
  matrix.start = IntVector(array.take());
  matrix.numberOfStartElements = matrix.start.numberOfEl;
  return true;
}

// Reads the indexes of a matrix stored by columns: start divides the entries by variable, and each
// entry names a row.
bool parseRowIdx(QViLCursor& cursor, QVInstance& instance) {
  InstanceData& data = instance.instanceData;
  const IndexElement element = {
      .name = "rowIdx",
      .minor = "row",
      .majorDimension = data.variables->numberOfVariables,
      .minorDimension = data.constraints->numberOfConstraints,
      .wrongStartCount =
          "we are storing in column major format, but number of start elements not "
          "equal number of variables + 1",
  };
  LinearConstraintCoefficients& matrix = *data.linearConstraintCoefficients;
  return parseIndexes(cursor, element, matrix, matrix.rowIdx);
}

// Reads the indexes of a matrix stored by rows: the entries of row i run from start[i] up to, but
// not including, start[i + 1], and each names a column.
bool parseColIdx(QViLCursor& cursor, QVInstance& instance) {
  InstanceData& data = instance.instanceData;
  const IndexElement element = {
      .name = "colIdx",
      .minor = "column",
      .majorDimension = data.constraints->numberOfConstraints,
      .minorDimension = data.variables->numberOfVariables,
      .wrongStartCount =
          "we are storing in row major format, but number of start elements not "
          "equal number of rows + 1",
  };
  LinearConstraintCoefficients& matrix = *data.linearConstraintCoefficients;
  return parseIndexes(cursor, element, matrix, matrix.colIdx);
}

bool parseValue(QViLCursor& cursor, QVInstance& instance) {
  if (!acceptStartTag(cursor, "value")) return false;
  LinearConstraintCoefficients& matrix = *instance.instanceData.linearConstraintCoefficients;
  ArrayParser<double> array(cursor, {"value", "values", matrix.numberOfValues,
                                     "number of nonzero elements exceeds the number declared"});
  // Any double is allowed, so no requireAllowed call is needed; only the count is checked.
  array.parse([](double, double) { return true; });
  if (array.size() > matrix.numberOfValues) {
    cursor.fail("numberOfLinearCoefficients less than the number of values found");
  }
  if (array.size() < matrix.numberOfValues) {
    cursor.fail("numberOfLinearCoefficients greater than number of values found");
  }
  matrix.value = DoubleVector(array.take());
  return true;
}

// Returns a view into the document's text, not a copy, and passes the whole element. The result is
// empty only if the element is absent, in which case entrySize is untouched.
std::optional<std::string_view> parseBase64(QViLCursor& cursor, int& entrySize) {
  if (!cursor.accept("<base64BinaryData")) return std::nullopt;
  cursor.expect("sizeOf", "incorrect sizeOf attribute in <base64BinaryData> element");
  cursor.readValue(entrySize);
  cursor.expect(">", "<base64BinaryData> element does not have a proper closing >");

  constexpr std::string_view kProblem = " problem with <base64BinaryData> element";
  // Kept so that a fault in the data is reported where the data starts, although the end tag has
  // been passed by then.
  const QViLCursor atText = cursor;
  cursor.moveTo(cursor.contentEnd(kProblem));
  // White space around the data is dropped here; inside it, the check below refuses it.
  const std::string_view text = trimmed({atText.position(), cursor.position()});
  cursor.expect("</base64BinaryData", kProblem);
  cursor.expect(">", "</base64BinaryData> element does not have a proper closing >");
  cursor.skipSpace();
  // The decoder would make up numbers for anything else, a line break included.
  if (!isBase64(text)) atText.fail("the content of <base64BinaryData> is not unbroken Base64 text");
  return text;
}

}  // namespace qv
