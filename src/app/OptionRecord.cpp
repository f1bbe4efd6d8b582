/*
 * Ties option keywords and printed labels to the string members of the run's record through
 * constant tables of member pointers. A keyword lookup yields such a pointer, which the caller
 * applies to a record of its choice, and the listing walks its own table over the record it is
 * given. Only the reset goes through the global pointer, so it needs a live RunOptions.
 */
#include "app/OptionRecord.h"

#include <iostream>
#include <utility>

namespace qv {
namespace {

using NamedField = std::pair<std::string_view, OptionField>;

// OptionScanner.l spells the same keywords.
constexpr NamedField kKeywords[] = {
    {"config", &qvOptionsStruc::configFile},
    {"qvil", &qvOptionsStruc::instanceFile},
    {"qvrl", &qvOptionsStruc::resultFile},
    {"insList", &qvOptionsStruc::insListFile},
    {"qvol", &qvOptionsStruc::optionFile},
    {"qvplInput", &qvOptionsStruc::processInputFile},
    {"qvplOutput", &qvOptionsStruc::processOutputFile},
    {"printRow", &qvOptionsStruc::printRow},
    {"serviceMethod", &qvOptionsStruc::serviceMethod},
    {"serviceLocation", &qvOptionsStruc::serviceLocation},
    {"mps", &qvOptionsStruc::mpsFile},
    {"nl", &qvOptionsStruc::nlFile},
    {"dat", &qvOptionsStruc::gamsControlFile},
    {"solver", &qvOptionsStruc::solverName},
    {"browser", &qvOptionsStruc::browser},
};

// The order here is the order of printing.
constexpr NamedField kListedFields[] = {
    {"Config file = ", &qvOptionsStruc::configFile},
    {"QViL file = ", &qvOptionsStruc::instanceFile},
    {"QVoL file = ", &qvOptionsStruc::optionFile},
    {"QVrL file = ", &qvOptionsStruc::resultFile},
    {"QVpL Input file = ", &qvOptionsStruc::processInputFile},
    {"Service Method = ", &qvOptionsStruc::serviceMethod},
    {"MPS File Name = ", &qvOptionsStruc::mpsFile},
    {"NL File Name = ", &qvOptionsStruc::nlFile},
    {"Selected Solver = ", &qvOptionsStruc::solverName},
    {"Service Location = ", &qvOptionsStruc::serviceLocation},
    {"Job ID = ", &qvOptionsStruc::jobID},
};

}  // namespace

qvOptionsStruc* qvoptions = nullptr;

void reset_options() {
  // The record is emptied in place, so pointers and references to it stay valid; flags return to
  // false.
  qvOptionsStruc old = std::exchange(*qvoptions, {});
  qvoptions->insListFile = std::move(old.insListFile);
  qvoptions->datFile = std::move(old.datFile);
  qvoptions->datText = std::move(old.datText);
}

void listOptions(const qvOptionsStruc& record) {
  std::cout << "HERE ARE THE OPTION VALUES SO FAR:\n";
  for (const auto& [label, field] : kListedFields) {
    // Values print as stored, with any quotes they were written in.
    if (!(record.*field).empty()) std::cout << label << record.*field << '\n';
  }
}

OptionField fieldOfKeyword(std::string_view keyword) {
  for (const auto& [name, field] : kKeywords) {
    // The match is exact and case-sensitive: "insList" finds its field, "inslist" gives null.
    if (name == keyword) return field;
  }
  return nullptr;
}

std::string unquoted(std::string_view value) {
  // The size test comes first because front() needs a character, and it keeps a lone quote from
  // counting as both ends.
  const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  // One pair is removed: "a b" in quotes has size 5, and substr(1, 3) leaves a b.
  return std::string(quoted ? value.substr(1, value.size() - 2) : value);
}

}  // namespace qv
