/*
 * Builds the XML text of a result by passing one XmlWriter by reference down a tree of small
 * functions, which append their elements to it. writeQVrL starts the document and hands five
 * sections to writeSection, which picks a writeChildren overload by the type of the section; the
 * optimization section goes straight into the document. Lists share writeEntries: it opens an
 * element and leaves it to a callback to add attributes, close the start tag and write the end.
 * Since text is only appended, the order of calls is the order of the output.
 */
#include "result/QVrLWriter.h"

#include "common/GeneralWriters.h"
#include "common/XmlWriter.h"
#include "result/Kinds.h"
#include "result/Lists.h"

// The format fixes the order of attributes, every blank and line break, and which attributes stand
// in double quotes whatever they hold. A list states its count and shows the entries that exist.

namespace qv {

using namespace results;

namespace {

// The document and the buffer of a section need the same setting, because writeSection pastes the
// text of one into the other.
XmlWriter newDocument() { return XmlWriter(/*lineBreaks=*/true); }

// An empty text drops the whole attribute, so the output does not tell an empty text from one that
// was not set.
void writeDoubleQuoted(XmlWriter& xml, std::string_view attribute, std::string_view text) {
  if (!text.empty()) xml.doubleQuotedAttribute(attribute, text);
}

// The line break belongs to the condition: a skipped element leaves no blank line, and a section
// whose elements are all skipped stays empty, which writeSection relies on. `unset` names a second
// value that counts as missing, such as kUnsetResultTime for a submit time.
void writeText(XmlWriter& xml, std::string_view element, std::string_view text,
               std::string_view unset = "") {
  if (!text.empty() && text != unset) xml.element(element, text).lineBreak();
}

// The static type of `list` selects both the attribute name and the count. The number is the one
// the list states, which need not equal the number of elements that writeEntries writes.
XmlWriter& writeCount(XmlWriter& xml, const auto& list) {
  return xml.attribute(layoutOf(list).countAttribute, countOf(list));
}

void writeCountIfPositive(XmlWriter& xml, const auto& list) {
  if (countOf(list) > 0) writeCount(xml, list);
}

/// Begins the element of each entry; `finish` writes the rest of it.
void writeEntries(XmlWriter& xml, const auto& list, auto finish) {
  // A place may hold no entry; reach then gives null and the place is skipped without a trace.
  // After open the start tag is still unfinished, so `finish` can add attributes but must also
  // close the tag and end the element. The line break after it is added here.
  for (const auto& place : countedPlaces(list)) {
    if (const auto* entry = reach(place)) {
      xml.open(layoutOf(list).entryElement);
      finish(*entry);
      xml.lineBreak();
    }
  }
}

/// An element that holds a list and nothing else.
void writeList(XmlWriter& xml, std::string_view element, const auto& list, auto finishEntry) {
  // The count is written even when it is zero. Elements with further attributes beside the count
  // cannot use this function, since it closes the start tag at once.
  writeCount(xml.open(element), list).close().lineBreak();
  writeEntries(xml, list, finishEntry);
  xml.end(element).lineBreak();
}

// ---- The sections that describe the run ----

void writeOtherResults(XmlWriter& xml, const std::optional<OtherResults>& results) {
  // Without this test a count of zero would still produce an otherResults element, because
  // writeList writes its element unconditionally.
  if (!results || results->numberOfOtherResults <= 0) return;
  writeList(xml, "otherResults", *results, [&](const OtherResult& other) {
    xml.attributeUnlessEmpty("name", other.name).attributeUnlessEmpty("value", other.value);
    // The extra blank before the tag ends is part of the format; substatus elements are closed
    // without it.
    xml.attributeUnlessEmpty("description", other.description).raw(" ").closeEmpty();
  });
}

// Whether the resource is set decides alone; its value is not tested, so a set resource is written
// whatever its value.
void writeResource(XmlWriter& xml, std::string_view element, const auto& resource) {
  if (!resource) return;
  xml.open(element);
  // One template serves resource types with and without a unit. For a type that lacks the member,
  // the requires test is false and the statement is discarded at compile time.
  if constexpr (requires { resource->unit; }) writeDoubleQuoted(xml, "unit", resource->unit);
  xml.attributeUnlessEmpty("description", resource->description).close();
  xml.content(resource->value).end(element).lineBreak();
}

void writeGeneralStatus(XmlWriter& xml, const GeneralStatus& status) {
  writeDoubleQuoted(xml.open("generalStatus"), "type", status.type);
  xml.attributeUnlessEmpty("description", status.description);
  // The count follows type and description here, whereas writeSolutionStatus puts it first. It is
  // left out when there are no substatuses, but the end tag is written all the same.
  writeCountIfPositive(xml, status);
  xml.close().lineBreak();
  writeEntries(xml, status, [&](const GeneralSubstatus& substatus) {
    writeDoubleQuoted(xml, "name", substatus.name);
    writeDoubleQuoted(xml, "description", substatus.description);
    xml.closeEmpty();
  });
  xml.end("generalStatus").lineBreak();
}

void writeTimes(XmlWriter& xml, const TimingInformation& times) {
  writeList(xml, "timingInformation", times, [&](const TimeMeasurement& time) {
    writeDoubleQuoted(xml, "type", time.type);
    writeDoubleQuoted(xml, "unit", time.unit);
    writeDoubleQuoted(xml, "category", time.category);
    // The break falls inside the time element, between the start tag and the value. Resource
    // values, by contrast, follow their start tag directly.
    xml.attributeUnlessEmpty("description", time.description).close().lineBreak();
    xml.content(time.value).end("time");
  });
}

void writeChildren(XmlWriter& xml, const GeneralFileHeader& header) {
  // The header arrives as finished markup, hence raw. If that text is empty, writeSection drops
  // the resultHeader element.
  xml.raw(writeGeneralFileHeader(header, /*addWhiteSpace=*/true));
}

void writeChildren(XmlWriter& xml, const GeneralResult& general) {
  // A status that is set is enough to keep the general section, even if all its texts are empty.
  if (general.generalStatus) writeGeneralStatus(xml, *general.generalStatus);
  writeText(xml, "message", general.message);
  writeText(xml, "serviceURI", general.serviceURI);
  writeText(xml, "serviceName", general.serviceName);
  writeText(xml, "instanceName", general.instanceName);
  writeText(xml, "jobID", general.jobID);
  writeText(xml, "solverInvoked", general.solverInvoked);
  writeText(xml, "timeStamp", general.timeStamp);
  writeOtherResults(xml, general.otherResults);
}

void writeChildren(XmlWriter& xml, const SystemResult& system) {
  writeText(xml, "systemInformation", system.systemInformation);
  writeResource(xml, "availableDiskSpace", system.availableDiskSpace);
  writeResource(xml, "availableMemory", system.availableMemory);
  writeResource(xml, "availableCPUSpeed", system.availableCPUSpeed);
  writeResource(xml, "availableCPUNumber", system.availableCPUNumber);
  writeOtherResults(xml, system.otherResults);
}

void writeChildren(XmlWriter& xml, const ServiceResult& service) {
  // A default object supplies the values that mean "not set", so the tests below follow the
  // defaults of the type instead of repeating them.
  const ServiceResult unset;
  writeText(xml, "currentState", service.currentState, unset.currentState);
  // A negative count means not set, while zero is a real count and is written.
  if (service.currentJobCount >= 0) {
    xml.element("currentJobCount", service.currentJobCount).lineBreak();
  }
  if (service.totalJobsSoFar >= 0) {
    xml.element("totalJobsSoFar", service.totalJobsSoFar).lineBreak();
  }
  writeText(xml, "timeServiceStarted", service.timeServiceStarted, kUnsetResultTime);
  // NaN compares unequal to every number and to itself, so a utilization of NaN passes this test
  // and is written.
  if (service.serviceUtilization != unset.serviceUtilization) {
    xml.element("serviceUtilization", service.serviceUtilization).lineBreak();
  }
  writeOtherResults(xml, service.otherResults);
}

void writeChildren(XmlWriter& xml, const JobResult& job) {
  // The temporary JobResult lives until the end of the statement, so its status can be viewed for
  // the whole call.
  writeText(xml, "status", job.status, JobResult().status);
  writeText(xml, "submitTime", job.submitTime, kUnsetResultTime);
  writeText(xml, "scheduledStartTime", job.scheduledStartTime, kUnsetResultTime);
  writeText(xml, "actualStartTime", job.actualStartTime, kUnsetResultTime);
  writeText(xml, "endTime", job.endTime, kUnsetResultTime);
  if (job.timingInformation) writeTimes(xml, *job.timingInformation);
  writeResource(xml, "usedDiskSpace", job.usedDiskSpace);
  writeResource(xml, "usedMemory", job.usedMemory);
  writeResource(xml, "usedCPUSpeed", job.usedCPUSpeed);
  writeResource(xml, "usedCPUNumber", job.usedCPUNumber);
  writeOtherResults(xml, job.otherResults);
}

/// A section without children is left out.
void writeSection(XmlWriter& xml, std::string_view element, const auto& part) {
  if (!part) return;
  // Whether a section has children shows only after they are written, and a start tag cannot be
  // taken back. So the children go into a buffer of their own first.
  XmlWriter children = newDocument();
  // The overloads of writeChildren have to be declared above this template: lookup through the
  // argument types does not search the unnamed namespace.
  writeChildren(children, *part);
  const std::string text = children.take();
  if (!text.empty()) xml.start(element).lineBreak().raw(text).end(element).lineBreak();
}

// ---- The optimization section ----

void writeSolutionStatus(XmlWriter& xml, const OptimizationSolutionStatus& status) {
  // Serves the status and its substatuses, which share these two attributes. The explicit return
  // type matters: plain auto would return a copy of the writer, and the chained calls would append
  // to that copy.
  const auto writeTexts = [&](const auto& statusOrSubstatus) -> XmlWriter& {
    writeDoubleQuoted(xml, "type", statusOrSubstatus.type);
    return xml.attributeUnlessEmpty("description", statusOrSubstatus.description);
  };
  writeCountIfPositive(xml.open("status"), status);
  writeTexts(status).close().lineBreak();
  writeEntries(xml, status, [&](const auto& substatus) { writeTexts(substatus).closeEmpty(); });
  xml.end("status").lineBreak();
}

void writeIndexedEntries(XmlWriter& xml, const auto& list) {
  writeEntries(xml, list, [&](const auto& entry) {
    // Works for entries of numbers and of texts alike, as long as they have idx, name and value.
    // The end tag takes its name from the same layout from which writeEntries took the start tag.
    xml.attribute("idx", entry.idx).attributeUnlessEmpty("name", entry.name).close();
    xml.content(entry.value).end(layoutOf(list).entryElement);
  });
}

void writeValues(XmlWriter& xml, const auto& kind, const auto& part) {
  // `kind.values` is a pointer to a member, so the kind decides which list of the part is read. A
  // list that is set but empty still gets its element, with a count of zero.
  const auto& values = part.*kind.values;
  if (!values) return;
  writeCount(xml.open(kind.valuesElement), *values).close().lineBreak();
  writeIndexedEntries(xml, *values);
  xml.end(kind.valuesElement).lineBreak();
}

/// Entries hide enumerations.
void finishOther(XmlWriter& xml, const QVrLWriter& flags, const auto& kind, const auto& other) {
  // Seen through this reference, the same object reports the count and places of its enumerations
  // instead of those of its indexed entries.
  const EnumerableResult& enumerations = other;
  const bool hasEntries = countOf(other) > 0;
  // The choice made here must match the one for the content below. With 3 entries and 2
  // enumerations, the count is 3 and only the entries are written; with neither, the tag has no
  // count.
  if (hasEntries) {
    writeCount(xml, other);
  } else {
    writeCountIfPositive(xml, enumerations);
  }
  // For variables and constraints the name appears even when it is empty; objectives leave out an
  // empty one.
  if (!kind.isObjectives() || !other.name.empty()) xml.attribute("name", other.name);
  writeDoubleQuoted(xml, "value", other.value);
  xml.attributeUnlessEmpty("description", other.description).close().lineBreak();
  if (hasEntries) {
    writeIndexedEntries(xml, other);
  } else {
    for (const OtherOptionEnumeration& entry : countedPlaces(enumerations)) {
      xml.raw(writeOtherOptionEnumeration(entry, flags.whiteSpace, flags.writeBase64));
    }
  }
  xml.end("other");
}

void writePart(XmlWriter& xml, const QVrLWriter& flags, const auto& kind,
               const OptimizationSolution& solution) {
  const auto& part = solution.*kind.part;
  if (!part) return;
  xml.open(kind.partElement);
  // The count is that of the `other` elements written last, not of the values. Without any, a
  // single blank stands in the start tag where the count would be.
  if (countOf(*part) > 0) {
    writeCount(xml, *part);
  } else {
    xml.raw(" ");
  }
  xml.close().lineBreak();

  writeValues(xml, kind, *part);
  // Only part types with a valuesString member compile this call; for the others it is discarded.
  if constexpr (requires { part->valuesString; }) writeValues(xml, kStringVariables, *part);
  if (part->basisStatus) {
    xml.start("basisStatus").lineBreak();
    xml.raw(writeBasisStatus(*part->basisStatus, flags.whiteSpace, flags.writeBase64));
    xml.end("basisStatus").lineBreak();
  }
  writeEntries(xml, *part, [&](const auto& other) { finishOther(xml, flags, kind, other); });
  xml.end(kind.partElement).lineBreak();
}

/// All that follows the name attribute.
void finishItemized(XmlWriter& xml, std::string_view element, const ItemizedResult& result) {
  // The caller has opened the element and written the name, because the two callers quote the name
  // differently.
  writeDoubleQuoted(writeCount(xml, result), "category", result.category);
  xml.attributeUnlessEmpty("description", result.description).close().lineBreak();
  // An item has no attributes, so its start tag is closed before anything else.
  writeEntries(xml, result,
               [&](const std::string& item) { xml.close().content(item).end("item"); });
  xml.end(element);
}

void finishSolution(XmlWriter& xml, const QVrLWriter& flags, const OptimizationSolution& solution) {
  xml.attribute("targetObjectiveIdx", solution.targetObjectiveIdx);
  xml.attributeUnlessEmpty("targetObjectiveName", solution.targetObjectiveName);
  // False is expressed by leaving the attribute out.
  if (solution.weightedObjectives) xml.attribute("weightedObjectives", "true");
  xml.close().lineBreak();

  if (solution.status) writeSolutionStatus(xml, *solution.status);
  writeText(xml, "message", solution.message);
  writePart(xml, flags, kVariables, solution);
  writePart(xml, flags, kObjectives, solution);
  writePart(xml, flags, kConstraints, solution);
  if (solution.otherSolutionResults) {
    writeList(xml, "otherSolutionResults", *solution.otherSolutionResults, [&](const auto& other) {
      finishItemized(xml.attribute("name", other.name), "otherSolutionResult", other);
    });
  }
  xml.end("solution");
}

/// The number of lines in the lists of a kind that grow with the instance.
std::size_t countLines(const auto& kind, const std::optional<OptimizationSolution>& solution) {
  // Gives null if the solution or its part is not set, and such a solution adds no lines.
  const auto* part = reach(solution, kind.part);
  if (!part) return 0;
  const auto& values = part->*kind.values;
  // Counts places, including those without an entry, which writeEntries skips. Enumerations and
  // basis statuses are not counted, so the sum is an estimate and not a bound.
  std::size_t lines = values ? countedPlaces(*values).size() : 0;
  for (const auto& other : countedPlaces(*part)) lines += countedPlaces(other).size();
  return lines;
}

void makeRoom(XmlWriter& xml, const OptimizationResult& optimization) {
  // Enough for a line without a name. Room that stays unused costs no physical memory.
  constexpr std::size_t kBytesPerLine = 56;
  // For example, 100 variable values and two other results of 100 entries each make 300 lines, for
  // which 300 * 56 = 16800 bytes are requested.
  std::size_t lines = 0;
  for (const auto& solution : countedPlaces(optimization)) {
    lines += countLines(kVariables, solution) + countLines(kConstraints, solution);
  }
  xml.reserve(lines * kBytesPerLine);
}

void writeOptimization(XmlWriter& xml, const QVrLWriter& flags,
                       const OptimizationResult& optimization) {
  // As with the job counts, a negative size means not set and zero is written.
  const auto writeSize = [&](std::string_view attribute, int size) {
    if (size >= 0) xml.attribute(attribute, size);
  };
  // Comes before anything of the section is appended, so that the long lists find their room
  // already requested.
  makeRoom(xml, optimization);
  writeCount(xml.open("optimization"), optimization);
  writeSize("numberOfVariables", optimization.numberOfVariables);
  writeSize("numberOfConstraints", optimization.numberOfConstraints);
  writeSize("numberOfObjectives", optimization.numberOfObjectives);
  xml.close().lineBreak();

  writeEntries(xml, optimization,
               [&](const auto& solution) { finishSolution(xml, flags, solution); });
  if (optimization.otherSolverOutput) {
    writeList(xml, "otherSolverOutput", *optimization.otherSolverOutput, [&](const auto& output) {
      finishItemized(xml.doubleQuotedAttribute("name", output.name), "solverOutput", output);
    });
  }
  xml.end("optimization").lineBreak();
}

}  // namespace

// Each call builds its own writer and reads no members but the two flags, so calls leave nothing
// behind in the object.
std::string QVrLWriter::writeQVrL(const QVResult* result) const {
  if (!result) return {};
  XmlWriter xml = newDocument();
  xml.raw(kXmlDeclaration).stylesheet("QVrL").lineBreak().startRoot("QVrL").lineBreak();
  writeSection(xml, "resultHeader", result->resultHeader);
  writeSection(xml, "general", result->general);
  writeSection(xml, "system", result->system);
  writeSection(xml, "service", result->service);
  writeSection(xml, "job", result->job);
  // Bypasses writeSection: the section is written whenever it is set, even without solutions, and
  // its text, which can be large, is not built in a second buffer.
  if (result->optimization) writeOptimization(xml, *this, *result->optimization);
  return xml.end("qvrl").lineBreak().take();
}

}  // namespace qv
