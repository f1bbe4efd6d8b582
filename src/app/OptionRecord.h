#pragma once

#include <string>
#include <string_view>

namespace qv {

/// All that one run was told: the value of each option, and the content of each file that an
/// option names. A value keeps the quotes it was written in; use it through `unquoted`.
struct qvOptionsStruc {
  std::string configFile;
  std::string instanceFile;
  /// QViL: the content of instanceFile, or the conversion of mpsFile or nlFile.
  std::string instanceText;
  std::string optionFile;
  /// The content of optionFile. Documents that the program builds are not kept: they go stale.
  std::string optionText;
  std::string resultFile;
  /// Nothing sets or reads resultText, insListText or processOutputText: results and answers go
  /// straight to their files.
  std::string resultText;
  std::string insListFile;
  std::string insListText;
  /// Empty for a local solve.
  std::string serviceLocation;
  std::string serviceMethod;
  std::string processInputFile;
  std::string processOutputFile;
  std::string processInputText;
  std::string processOutputText;
  std::string mpsFile;
  /// Filled by the shell only, like nlText and datText.
  std::string mpsText;
  std::string nlFile;
  std::string nlText;
  std::string datFile;
  std::string datText;
  std::string gamsControlFile;
  std::string solverName;
  std::string browser;
  bool helpRequested = false;
  bool versionRequested = false;
  bool printModel = false;
  /// The number of a constraint (0 or more) or an objective (negative).
  std::string printRow;
  bool quit = false;
  /// No option sets it: the shell ends on its commands quit and exit directly.
  bool exit = false;
  /// Given by the remote service; no option sets it.
  std::string jobID;
};

/// One of the texts of the record.
using OptionField = std::string qvOptionsStruc::*;

/// The record of the run; null outside a RunOptions.
extern qvOptionsStruc* qvoptions;

/// A new record, which `qvoptions` points to for as long as it lives.
struct RunOptions : qvOptionsStruc {
  RunOptions() { qvoptions = this; }
  RunOptions(const RunOptions&) = delete;
  RunOptions& operator=(const RunOptions&) = delete;
  ~RunOptions() { qvoptions = nullptr; }
};

/// Clears the record of the run, except for insListFile, datFile and datText.
void reset_options();

/// Prints the main options that have a value.
void listOptions(const qvOptionsStruc& record);

/// The field that a keyword, written without its dash, sets; null for any other word.
OptionField fieldOfKeyword(std::string_view keyword);

/// The value less the double quotes around it, if it has them.
std::string unquoted(std::string_view value);

}  // namespace qv
