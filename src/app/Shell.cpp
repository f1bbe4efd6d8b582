#include "app/Shell.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/CurrentInstance.h"
#include "app/HelpTexts.h"
#include "app/OptionRecord.h"
#include "app/OptionScanner.h"
#include "app/ServiceMethods.h"
#include "common/FileUtil.h"
#include "common/Interruption.h"
#include "common/Text.h"
#include "common/Version.h"
#include "solvers/DefaultSolver.h"

namespace qv {
namespace {

using Record = qvOptionsStruc;

/// Ends the shell from any prompt.
struct EndOfInput {};

std::string ask(std::string_view prompt) {
  std::cout << prompt << std::flush;
  std::string line;
  bool read = false;
  bool interrupted = false;
  {
    // Ctrl-C ends the wait for a line, as the terminal drops what was typed of it. One that comes
    // when a whole line is there to be read does not: the line is taken.
    const Interruptible waiting(Interruptible::Waits::end);
    interrupted = takeInterruption();
    if (!interrupted) {
      read = static_cast<bool>(std::getline(std::cin, line));
      interrupted = takeInterruption() && std::ferror(stdin);
    }
  }
  if (interrupted) {
    std::clearerr(stdin);
    std::cin.clear();
    throw Interruption("\ninterrupted (Ctrl-C)");
  }
  if (!read) throw EndOfInput();
  return line;
}

/// Removes the next word from the line. Only blanks separate words.
std::string_view takeWord(std::string_view& line) {
  line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  const std::string_view word = line.substr(0, line.find(' '));
  line.remove_prefix(word.size());
  return word;
}

void solveCommand(Record& record) {
  if (!hasInstanceText(record)) {
    std::cout << "\nYou did not specify an optimization instance!!!\n"
                 "Please enter file format option (qvil, nl, or mps) \n"
                 "followed by the option value which is the file location. \n\n";
    return;
  }
  solve();
  if (!record.resultFile.empty()) {
    std::cout << "\nSolve command executed. Please see " << record.resultFile << " for results.\n";
  }
}

void callService(Record& record, void (*method)(), bool possible = true,
                 std::string_view refusal = "") {
  if (record.serviceLocation.empty()) {
    record.serviceLocation =
        ask("\nA service location is required\nPlease type the URL of the remote service: ");
  }
  if (possible) {
    method();
  } else {
    std::cout << '\n' << refusal << '\n';
  }
}

bool knowsJob(const Record& record) { return !record.optionFile.empty() || !record.jobID.empty(); }

void retrieveCommand(Record& record) {
  callService(record, retrieve, knowsJob(record), "Cannot retrieve: no JobID and no QVoL file");
}

void killCommand(Record& record) {
  callService(record, kill, knowsJob(record), "Cannot kill: no JobID and no QVoL file");
}

void knockCommand(Record& record) {
  callService(record, knock, !record.processInputFile.empty(),
              "Cannot knock -- no QVplInputFile specificed");
}

void resetCommand(Record& /*record*/) {
  reset_options();
  std::cout << "\nAll options reset.\n";
}

void helpCommand(Record& /*record*/) { std::cout << get_options() << '\n'; }

struct Command {
  std::string_view word;
  /// Null for a command that ends the shell.
  void (*run)(Record&);
};

constexpr Command kCommands[] = {
    {"solve", solveCommand},
    {"send", [](Record& record) { callService(record, send); }},
    {"getJobID", [](Record& record) { callService(record, getJobID); }},
    {"retrieve", retrieveCommand},
    {"kill", killCommand},
    {"knock", knockCommand},
    {"quit", nullptr},
    {"exit", nullptr},
    {"reset", resetCommand},
    {"list", [](Record& record) { listOptions(record); }},
    {"?", helpCommand},
    {"help", helpCommand},
    {"version", [](Record&) { std::cout << QVgetVersionInfo() << '\n'; }},
    {"printModel", [](Record& record) { doPrintModel(record); }},
};

struct Option {
  std::string_view word;
  std::string_view prompt;
  /// For an option that names an input file: the field that takes the file's content.
  OptionField text = nullptr;
  void (*action)(Record&) = nullptr;
  /// For an input file that must be more than readable: throws when it is not fit for use.
  void (*check)(const Record&) = nullptr;
};

constexpr Option kOptions[] = {
    {"qvil", "Please enter the name of an qvil file: ", &Record::instanceText},
    {"qvrl", "Please enter the name of an qvrl file: "},
    {"qvol", "Please enter the name of an qvol file: ", &Record::optionText},
    {"mps", "Please enter the name of an mps file: ", &Record::mpsText},
    {"nl", "Please enter the name of an AMPL nl file: ", &Record::nlText, nullptr,
     [](const Record& record) { requireReadableNl(unquoted(record.nlFile)); }},
    {"dat", "Please enter the name of a dat file: ", &Record::datText},
    {"serviceLocation", "Please enter the serviceLocation: "},
    {"solver", "Please enter the name of the solver: ", nullptr,
     [](Record& record) { record.solverName = toLower(record.solverName); }},
    {"qvplInput", "Please enter the name of an qvplInput file: ", &Record::processInputText},
    {"qvplOutput", "Please enter the name of an qvplOutput file: "},
    {"printRow", "Please enter the number of a constraint (>=0) or objective (<0): ", nullptr,
     [](Record& record) { doPrintRow(record); }},
};

template <class Entry, std::size_t size>
const Entry* lookUp(const Entry (&table)[size], std::string_view word) {
  const Entry* found = std::ranges::find(table, word, &Entry::word);
  return found == std::end(table) ? nullptr : found;
}

bool namesInstance(const Option& option) {
  return option.text == &Record::instanceText || option.text == &Record::mpsText ||
         option.text == &Record::nlText;
}

/// Takes the instance out of the record, and puts it back unless the line that names another
/// succeeds: a line that is refused, or whose file cannot be read, leaves the loaded one as it was.
class LoadedInstance {
 public:
  /// Holds the name and the text of each kind of instance.
  explicit LoadedInstance(Record& record) : record_(record) {
    for (const Option& option : kOptions) {
      if (!namesInstance(option)) continue;
      for (const OptionField field : {fieldOfKeyword(option.word), option.text}) {
        saved_.emplace_back(field, std::exchange(record.*field, {}));
      }
    }
  }
  LoadedInstance(const LoadedInstance&) = delete;
  LoadedInstance& operator=(const LoadedInstance&) = delete;
  ~LoadedInstance() {
    if (replaced_) return;
    for (auto& [field, value] : saved_) record_.*field = std::move(value);
  }

  void replace() { replaced_ = true; }

 private:
  Record& record_;
  std::vector<std::pair<OptionField, std::string>> saved_;
  bool replaced_ = false;
};

void enterOption(const Option& option, std::string value, Record& record, OptionScanner& scanner) {
  if (value.empty()) value = ask(option.prompt);
  // Only one instance is loaded at a time, so that no other is solved in place of the one named.
  std::optional<LoadedInstance> loaded;
  if (namesInstance(option)) loaded.emplace(record);

  std::string line = option.word == "qvplOutput" ? "-" : "";
  scanner.scan(line.append(option.word).append(" ").append(value).append(" "));
  listOptions(record);

  if (option.text) {
    record.*option.text = FileUtil::getFileAsString(unquoted(record.*fieldOfKeyword(option.word)));
  }
  if (option.check) option.check(record);
  if (loaded) loaded->replace();
  if (option.action) option.action(record);
}

/// False when the line ends the shell.
bool runLine(std::string_view line, Record& record, OptionScanner& scanner) {
  const std::string_view word = takeWord(line);
  if (const Command* command = lookUp(kCommands, word)) {
    if (!command->run) return false;
    command->run(record);
  } else if (const Option* option = lookUp(kOptions, word)) {
    enterOption(*option, std::string(takeWord(line)), record, scanner);
  } else {
    std::cout << "\nYou did not enter a valid option.";
  }
  std::cout << '\n';
  return true;
}

}  // namespace

void interactiveShell() {
  RunOptions record;
  OptionScanner scanner(record);
  std::cout << "At the prompt enter a valid command or option value pair.\n"
               "Enter the \"solve\" command to optimize.\n"
               "Type \"quit\" or \"exit\" to leave the application. \n"
               "Type \"help\" or \"?\" for a list of valid options.\n\n";

  while (!record.quit && !record.exit) {
    try {
      const std::string line =
          ask("Please enter a command, or an option followed by an option value: ");
      if (!runLine(line, record, scanner)) return;
    } catch (const EndOfInput&) {
      return;
    } catch (...) {
      std::cout << currentErrorMessage() << '\n';
    }
    // One that came when there was nothing left to give up is not for the next command.
    takeInterruption();
  }
}

}  // namespace qv
