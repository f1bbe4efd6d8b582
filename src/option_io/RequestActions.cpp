#include "option_io/RequestActions.h"

#include <algorithm>

namespace qv::qvol {
namespace {

void beginOnce(Data& data, const void* rule, std::string_view repeated) {
  auto& present = data.childrenPresent;
  if (std::find(present.begin(), present.end(), rule) != present.end()) data.fail(repeated);
  present.push_back(rule);
  data.attributes = {};
}

[[noreturn]] void failJobListCount(const Data& data, const std::string& fault) {
  const JobListRule& rule = *data.jobListRule;
  data.fail(fault + rule.entryNoun + " in " + rule.element + " element");
}

/// Entries that the list declares without giving any are empty.
bool storeJobList(QVOption& option, const JobListRule& rule, int n, Entries& entries) {
  if (rule.setTexts) {
    entries.texts.resize(n);
    return (option.*rule.setTexts)(n, entries.texts);
  }
  entries.fromPaths.resize(n);
  entries.toPaths.resize(n);
  entries.makeCopies.resize(n);
  return option.setPathPairs(rule.pathPairKind, entries.fromPaths, entries.toPaths,
                             entries.makeCopies, n);
}

}  // namespace

void endHeader(QVOption& option, Data& data, const GeneralFileHeader& header) {
  data.require(option.setOptionHeader(header.name, header.source, header.description,
                                      header.fileCreator, header.licence),
               "setHeader failed");
}

void beginChild(Data& data, const ChildRule& rule) { beginOnce(data, &rule, rule.repeated); }

// ---- Texts and numbers

void beginText(Data& data, const TextRule& rule) {
  beginChild(data, rule);
  data.textRule = &rule;
  data.scanner.inPassword = &rule == &kPassword;
}

void storeText(QVOption& option, Data& data, std::string_view text) {
  data.require((option.*data.textRule->set)(std::string(text)), data.textRule->refused);
}

void endPassword(Data& data) { data.scanner.inPassword = false; }

void readTextType(Data& data, const TypedTextRule& rule, std::string_view type) {
  data.require(isOneOf(rule.types, type), rule.unknownType);
  data.attributes.type = type;
}

void endTypedText(QVOption& option, Data& data, const TypedTextRule& rule, std::string_view text) {
  data.require((option.*rule.set)(std::string(text), textOf(data.attributes.type, rule.types[0])),
               rule.refused);
}

void beginQuantity(Data& data, const QuantityRule& rule) {
  beginChild(data, rule);
  data.quantityRule = &rule;
}

void storeQuantity(QVOption& option, Data& data, double value) {
  const QuantityRule& rule = *data.quantityRule;
  data.require((option.*rule.set)(textOf(data.attributes.unit, rule.defaultUnit),
                                  textOf(data.attributes.description), value),
               rule.refused);
}

void storeMinCPUNumber(QVOption& option, Data& data, int value) {
  data.require(option.setMinCPUNumber(value, textOf(data.attributes.description)),
               kMinCPUNumber.refused);
}

void endMaxTime(QVOption& option, Data& data, double value) {
  data.require(option.setMaxTime(value, textOf(data.attributes.unit, "second")), kMaxTime.refused);
}

// ---- Other options

void beginOtherOptions(Data& data, const OtherOptionsRule& rule) {
  beginChild(data, rule);
  data.otherOptionsRule = &rule;
}

void beginOtherOption(Data& data) {
  data.beginEntry(data.list, "more <other> elements than specified");
}

void checkOtherOptionName(const Data& data) {
  data.require(data.attributes.name != "", "otherOption name cannot be empty");
}

void checkOtherOption(const Data& data) {
  data.require(data.attributes.name.has_value(), "<other> must have name attribute");
}

void endOtherOption(QVOption& option, Data& data) {
  const OtherOptionsRule& rule = *data.otherOptionsRule;
  const Attributes& given = data.attributes;
  data.require(
      (option.*rule.append)(textOf(given.name), textOf(given.value), textOf(given.description)),
      rule.refused);
}

void endOtherOptions(const Data& data) {
  data.requireComplete(data.list, "expected at least one <other> element",
                       "fewer <other> elements than specified");
}

// ---- The lists of the job part

void beginJobList(Data& data, const JobListRule& rule) {
  beginOnce(data, &rule, std::string("only one ") + rule.element + " element allowed");
  data.jobListRule = &rule;
}

void addJobText(Data& data, std::string_view text) {
  if (data.list.complete()) failJobListCount(data, "too many ");
  ++data.list.childCount;
  data.entries.texts.emplace_back(text);
}

void beginPathPair(Data& data) { data.beginEntry(data.list, "too many path pairs"); }

void endPathPair(Data& data) {
  const Attributes& given = data.attributes;
  data.require(given.from.has_value(), "\"from\" attribute must be present");
  data.require(given.to.has_value(), "\"to\" attribute must be present");
  data.entries.fromPaths.push_back(textOf(given.from));
  data.entries.toPaths.push_back(textOf(given.to));
  data.entries.makeCopies.push_back(given.makeCopy == "true");
}

void endJobList(QVOption& option, Data& data) {
  const JobListRule& rule = *data.jobListRule;
  if (data.list.childCount > 0 && !data.list.complete()) failJobListCount(data, "too few ");
  data.allowSlots(data.list.declaredCount, rule.setTexts ? sizeof(std::string) : sizeof(PathPair));
  if (!storeJobList(option, rule, data.list.declaredCount, data.entries)) {
    data.fail(std::string("set ") + rule.refusedPrefix + rule.element + " failed");
  }
}

}  // namespace qv::qvol
