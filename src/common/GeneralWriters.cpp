/*
 * Turns headers, vectors, basis status lists and enumerations into XML text. The writers return
 * finished strings and share no state, so an outer element takes in the text of an inner one as
 * raw content. The basis status and enumeration writers get that content from writeIntVectorData.
 * Both vector writers go through writeVectorData, which either cuts the values into runs or
 * encodes them whole.
 */
#include "common/GeneralWriters.h"

#include "common/Base64.h"
#include "common/Model.h"
#include "common/XmlWriter.h"

namespace qv {
namespace {

/// The values that one el element stands for.
struct Run {
  int mult = 1;
  int incr = 0;
};

// Needs at least one value, since the count starts at 1 whatever the span holds. NaN equals
// nothing, not even itself, so each NaN gets an el of its own.
Run leadingRun(std::span<const double> values) {
  int mult = 1;
  while (mult < sizeOf(values) && values[mult] == values[0]) ++mult;
  return {mult};
}

// 5 5 5 8 gives mult 3 and incr 0, and 1 3 5 9 gives mult 3 and incr 2. 1 3 9 gives the single
// value 1, because a nonzero step needs three values.
Run leadingRun(std::span<const int> values) {
  if (values.size() < 2) return {};
  // Subtracts in long long, because the step between two distant ints can overflow an int.
  const auto stepTo = [&](int k) { return static_cast<long long>(values[k]) - values[k - 1]; };
  const long long incr = stepTo(1);
  int mult = 2;
  while (mult < sizeOf(values) && stepTo(mult) == incr) ++mult;
  // A step between two ints need not be an int; three ints in progression always have one that is.
  if (incr != 0 && mult < 3) return {};
  return {mult, static_cast<int>(incr)};
}

/// Writes the elements that are both declared and held.
template <class T>
std::string writeVectorData(int numberOfEl, std::span<const T> elements, bool addWhiteSpace,
                            bool writeBase64) {
  if (numberOfEl <= 0) return {};
  std::span<const T> values = declaredEntries(numberOfEl, elements);
  XmlWriter xml(addWhiteSpace);
  if (writeBase64) {
    xml.open("base64BinaryData").attribute("sizeOf", static_cast<int>(sizeof(T))).close();
    return xml.raw(Base64::encodeArray(values)).end("base64BinaryData").lineBreak().take();
  }
  while (!values.empty()) {
    const Run run = leadingRun(values);
    xml.open("el");
    if (run.mult > 1) xml.attribute("mult", run.mult);
    if (run.incr != 0) xml.attribute("incr", run.incr);
    xml.close().content(values[0]).end("el").lineBreak();
    // A run covers at least one value, so the span shrinks on each pass and the loop ends.
    values = values.subspan(run.mult);
  }
  return xml.take();
}

}  // namespace

std::string writeGeneralFileHeader(const GeneralFileHeader& header, bool addWhiteSpace) {
  XmlWriter xml(addWhiteSpace);
  const auto write = [&](std::string_view name, const std::string& text) {
    if (!text.empty()) xml.element(name, text).lineBreak();
  };
  write("name", header.name);
  write("source", header.source);
  write("description", header.description);
  write("fileCreator", header.fileCreator);
  write("licence", header.licence);
  return xml.take();
}

std::string writeIntVectorData(const IntVector& vector, bool addWhiteSpace, bool writeBase64) {
  return writeVectorData<int>(vector.numberOfEl, vector.el, addWhiteSpace, writeBase64);
}

std::string writeDblVectorData(const DoubleVector& vector, bool addWhiteSpace, bool writeBase64) {
  return writeVectorData<double>(vector.numberOfEl, vector.el, addWhiteSpace, writeBase64);
}

std::string writeBasisStatus(const BasisStatus& status, bool addWhiteSpace, bool writeBase64) {
  XmlWriter xml(addWhiteSpace);
  // Members and element names are parallel tables: one position must mean the same list in both.
  for (std::size_t state = 0; state < kBasisStatusLists.size(); ++state) {
    const std::optional<IntVector>& list = status.*kBasisStatusLists[state];
    if (!list) continue;
    const std::string_view name = kBasisStatusNames[state];
    // Writes the declared count as it stands, even when the list holds fewer entries.
    xml.open(name).attribute("numberOfEl", list->numberOfEl).close().lineBreak();
    xml.raw(writeIntVectorData(*list, addWhiteSpace, writeBase64)).end(name).lineBreak();
  }
  return xml.take();
}

std::string writeOtherOptionEnumeration(const OtherOptionEnumeration& enumeration,
                                        bool addWhiteSpace, bool writeBase64) {
  XmlWriter xml(addWhiteSpace);
  xml.open("enumeration").attribute("numberOfEl", enumeration.numberOfEl);
  if (!enumeration.value.empty()) xml.doubleQuotedAttribute("value", enumeration.value);
  if (!enumeration.description.empty()) {
    xml.doubleQuotedAttribute("description", enumeration.description);
  }
  xml.raw(" >").raw(writeIntVectorData(enumeration, addWhiteSpace, writeBase64));
  return xml.end("enumeration").take();
}

}  // namespace qv
