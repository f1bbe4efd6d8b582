#include "option_io/QVoLWriter.h"

#include "common/GeneralWriters.h"
#include "common/XmlWriter.h"
#include "option/QVOption.h"

namespace qv {
namespace {

/// What the lists of variables, of objectives or of constraints call their count and entries.
struct ListNames {
  std::string_view count;
  std::string_view entry;
};

constexpr ListNames kVar = {"numberOfVar", "var"};
constexpr ListNames kObj = {"numberOfObj", "obj"};
constexpr ListNames kCon = {"numberOfCon", "con"};
constexpr ListNames kPath = {"numberOfPaths", "path"};
constexpr ListNames kPathPair = {"numberOfPathPairs", "pathPair"};

/// Builds the text of one document.
class DocumentWriter {
 public:
  DocumentWriter(bool whiteSpace, bool writeBase64)
      : whiteSpace_(whiteSpace), writeBase64_(writeBase64) {}

  std::string document(const QVOption& option) {
    xml_.raw(kXmlDeclaration).stylesheet("QVoL").lineBreak().startRoot("QVoL").lineBreak();
    part("optionHeader", option.optionHeader);
    part("general", option.general);
    part("system", option.system);
    part("service", option.service);
    part("job", option.job);
    part("optimization", option.optimization);
    return xml_.end("qvol").lineBreak().take();
  }

 private:
  // ---- The shapes of elements

  /// An element of several lines, with the `attributes` and `children` of its record.
  template <class Part>
  void part(std::string_view name, const std::optional<Part>& part) {
    if (!part) return;
    xml_.open(name);
    if constexpr (requires { attributes(*part); }) attributes(*part);
    xml_.close().lineBreak();
    children(*part);
    xml_.end(name).lineBreak();
  }

  template <class List>
  void list(std::string_view name, ListNames names, const std::optional<List>& list) {
    if (!list) return;
    xml_.open(name).attribute(names.count, *list.*List::kList.count).close().lineBreak();
    entries(names.entry, *list);
    xml_.end(name).lineBreak();
  }

  template <class List>
  void entries(std::string_view name, const List& list) {
    for (const auto& each : declaredEntries(list.*List::kList.count, list.*List::kList.entries)) {
      entry(name, each);
    }
  }

  /// Most entries are an empty element.
  void entry(std::string_view name, const auto& record) {
    xml_.open(name);
    attributes(record);
    xml_.closeEmpty().lineBreak();
  }

  void entry(std::string_view name, const std::string& text) {
    xml_.element(name, text).lineBreak();
  }

  void textUnlessEmpty(std::string_view name, const std::string& text) {
    if (!text.empty()) entry(name, text);
  }

  /// An element of one line, with the value of its record as content.
  template <class Record>
  void valued(std::string_view name, const std::optional<Record>& record) {
    if (!record) return;
    xml_.open(name);
    attributes(*record);
    xml_.close().content(record->value).end(name).lineBreak();
  }

  /// In double quotes, unlike descriptions and the names of entries.
  void textAttribute(std::string_view name, const std::string& text) {
    if (!text.empty()) xml_.doubleQuotedAttribute(name, text);
  }

  void numberAttribute(std::string_view name, double value) {
    if (!QVIsnan(value)) xml_.attribute(name, value);
  }

  // ---- The header and the general, system, service and job parts

  void children(const GeneralFileHeader& header) { xml_.raw(writeGeneralFileHeader(header, true)); }

  void children(const GeneralOption& general) {
    textUnlessEmpty("serviceURI", general.serviceURI);
    textUnlessEmpty("serviceName", general.serviceName);
    textUnlessEmpty("instanceName", general.instanceName);
    valued("instanceLocation", general.instanceLocation);
    textUnlessEmpty("jobID", general.jobID);
    textUnlessEmpty("solverToInvoke", general.solverToInvoke);
    textUnlessEmpty("license", general.license);
    textUnlessEmpty("userName", general.userName);
    textUnlessEmpty("password", general.password);
    valued("contact", general.contact);
    otherOptions(general.otherOptions);
  }

  void children(const SystemOption& system) {
    valued("minDiskSpace", system.minDiskSpace);
    valued("minMemorySize", system.minMemorySize);
    valued("minCPUSpeed", system.minCPUSpeed);
    valued("minCPUNumber", system.minCPUNumber);
    otherOptions(system.otherOptions);
  }

  void children(const ServiceOption& service) {
    textUnlessEmpty("type", service.type);
    otherOptions(service.otherOptions);
  }

  void children(const JobOption& job) {
    valued("maxTime", job.maxTime);
    textUnlessEmpty("requestedStartTime", job.requestedStartTime);
    list("dependencies", {"numberOfJobIDs", "jobID"}, job.dependencies);
    list("requiredDirectories", kPath, job.requiredDirectories);
    list("requiredFiles", kPath, job.requiredFiles);
    list("directoriesToMake", kPath, job.directoriesToMake);
    list("filesToMake", kPath, job.filesToMake);
    list("inputDirectoriesToMove", kPathPair, job.inputDirectoriesToMove);
    list("inputFilesToMove", kPathPair, job.inputFilesToMove);
    list("outputFilesToMove", kPathPair, job.outputFilesToMove);
    list("outputDirectoriesToMove", kPathPair, job.outputDirectoriesToMove);
    list("filesToDelete", kPath, job.filesToDelete);
    list("directoriesToDelete", kPath, job.directoriesToDelete);
    list("processesToKill", {"numberOfProcesses", "process"}, job.processesToKill);
    otherOptions(job.otherOptions);
  }

  void otherOptions(const std::optional<OtherOptions>& options) {
    list("otherOptions", {"numberOfOtherOptions", "other"}, options);
  }

  void attributes(const OtherOption& other) {
    xml_.doubleQuotedAttribute("name", other.name);
    textAttribute("value", other.value);
    xml_.attributeUnlessEmpty("description", other.description);
  }

  void attributes(const InstanceLocationOption& location) {
    textAttribute("locationType", location.locationType);
  }

  void attributes(const ContactOption& contact) {
    textAttribute("transportType", contact.transportType);
  }

  template <class Quantity>
  requires std::same_as<Quantity, StorageCapacity> || std::same_as<Quantity, CPUSpeed>
  void attributes(const Quantity& quantity) {
    if (quantity.unit != Quantity().unit) xml_.doubleQuotedAttribute("unit", quantity.unit);
    xml_.attributeUnlessEmpty("description", quantity.description);
  }

  void attributes(const CPUNumber& number) {
    xml_.attributeUnlessEmpty("description", number.description);
  }

  void attributes(const TimeSpan& time) { textAttribute("unit", time.unit); }

  void attributes(const PathPair& pair) {
    xml_.doubleQuotedAttribute("from", pair.from).doubleQuotedAttribute("to", pair.to);
    if (pair.makeCopy) xml_.attribute("makeCopy", "true");
  }

  // ---- The optimization part

  void attributes(const OptimizationOption& optimization) {
    const auto dimension = [&](std::string_view name, int count) {
      if (count >= 0) xml_.attribute(name, count).raw(" ");
    };
    dimension("numberOfVariables", optimization.numberOfVariables);
    dimension("numberOfObjectives", optimization.numberOfObjectives);
    dimension("numberOfConstraints", optimization.numberOfConstraints);
  }

  void children(const OptimizationOption& optimization) {
    part("variables", optimization.variables);
    part("objectives", optimization.objectives);
    part("constraints", optimization.constraints);
    list("solverOptions", {"numberOfSolverOptions", "solverOption"}, optimization.solverOptions);
  }

  void attributes(const VariableOption& variables) {
    const int count = variables.numberOfOtherVariableOptions;
    if (count > 0) xml_.attribute("numberOfOtherVariableOptions", count);
  }

  void children(const VariableOption& variables) {
    list("initialVariableValues", kVar, variables.initialVariableValues);
    list("initialVariableValuesString", kVar, variables.initialVariableValuesString);
    part("initialBasisStatus", variables.initialBasisStatus);
    list("integerVariableBranchingWeights", kVar, variables.integerVariableBranchingWeights);
    list("sosVariableBranchingWeights", {"numberOfSOS", "sos"},
         variables.sosVariableBranchingWeights);
    indexedOptions(kVar, variables.numberOfOtherVariableOptions, variables.other);
  }

  void attributes(const ObjectiveOption& objectives) {
    xml_.attribute("numberOfOtherObjectiveOptions", objectives.numberOfOtherObjectiveOptions);
  }

  void children(const ObjectiveOption& objectives) {
    list("initialObjectiveValues", kObj, objectives.initialObjectiveValues);
    list("initialObjectiveBounds", kObj, objectives.initialObjectiveBounds);
    part("initialBasisStatus", objectives.initialBasisStatus);
    indexedOptions(kObj, objectives.numberOfOtherObjectiveOptions, objectives.other);
  }

  void attributes(const ConstraintOption& constraints) {
    xml_.attribute("numberOfOtherConstraintOptions", constraints.numberOfOtherConstraintOptions);
  }

  void children(const ConstraintOption& constraints) {
    list("initialConstraintValues", kCon, constraints.initialConstraintValues);
    list("initialDualValues", kCon, constraints.initialDualValues);
    part("initialBasisStatus", constraints.initialBasisStatus);
    indexedOptions(kCon, constraints.numberOfOtherConstraintOptions, constraints.other);
  }

  void children(const BasisStatus& status) {
    xml_.raw(writeBasisStatus(status, whiteSpace_, writeBase64_));
  }

  /// An entry for one variable, objective or constraint.
  template <class Entry>
  requires requires(Entry entry) { entry.idx; }
  void attributes(const Entry& entry) {
    xml_.attribute("idx", entry.idx).attributeUnlessEmpty("name", entry.name);
    values(entry);
  }

  void values(const auto& entry) { numberAttribute("value", entry.value); }

  void values(const InitVarValueString& entry) { xml_.doubleQuotedAttribute("value", entry.value); }

  void values(const InitObjBound& bound) {
    numberAttribute("lbValue", bound.lbValue);
    numberAttribute("ubValue", bound.ubValue);
  }

  void values(const InitDualVarValue& dual) {
    numberAttribute("lbDualValue", dual.lbDualValue);
    numberAttribute("ubDualValue", dual.ubDualValue);
  }

  template <const OptionKind& kKind>
  void values(const IndexedOptionElement<kKind>& element) {
    textAttribute("value", element.value);
    textAttribute("lbValue", element.lbValue);
    textAttribute("ubValue", element.ubValue);
  }

  void entry(std::string_view name, const SOSWeights& sos) {
    xml_.open(name).attribute("sosIdx", sos.sosIdx).attribute(kVar.count, sos.numberOfVar);
    numberAttribute("groupWeight", sos.groupWeight);
    xml_.close().lineBreak();
    entries(kVar.entry, sos);
    xml_.end(name).lineBreak();
  }

  template <class Option>
  void indexedOptions(ListNames names, int count, const std::vector<Option>& options) {
    for (const Option& option : declaredEntries(count, options)) {
      xml_.open("other").doubleQuotedAttribute("name", option.name);
      xml_.attribute(names.count, option.*Option::kList.count);
      xml_.attribute("numberOfEnumerations", option.numberOfEnumerations);
      setting(option);
      xml_.close().lineBreak();
      entries(names.entry, option);
      for (const auto& each : declaredEntries(option.numberOfEnumerations, option.enumeration)) {
        xml_.raw(writeOtherOptionEnumeration(each, whiteSpace_, writeBase64_));
      }
      xml_.end("other").lineBreak();
    }
  }

  void entry(std::string_view name, const SolverOption& option) {
    xml_.open(name).doubleQuotedAttribute("name", option.name);
    setting(option);
    if (option.numberOfItems == 0) {
      xml_.closeEmpty().lineBreak();
      return;
    }
    xml_.attribute("numberOfItems", option.numberOfItems).close();
    for (const auto& item : declaredEntries(option.numberOfItems, option.item)) entry("item", item);
    xml_.end(name).lineBreak();
  }

  /// The attributes that solver options share with the options for single indexes.
  void setting(const auto& option) {
    textAttribute("value", option.value);
    textAttribute("solver", option.solver);
    textAttribute("category", option.category);
    textAttribute("type", option.type);
    xml_.attributeUnlessEmpty("description", option.description);
  }

  XmlWriter xml_{true};
  bool whiteSpace_;
  bool writeBase64_;
};

}  // namespace

std::string QVoLWriter::writeQVoL(QVOption* option) {
  targetOption = option;
  if (!option) return {};
  TimeSpan* maxTime = reach(option->job, &JobOption::maxTime);
  if (maxTime && maxTime->unit.empty()) maxTime->unit = "second";
  return DocumentWriter(whiteSpace, writeBase64).document(*option);
}

}  // namespace qv
