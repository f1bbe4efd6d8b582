#include "app/Program.h"

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <utility>

#include "app/CommandLine.h"
#include "app/CurrentInstance.h"
#include "app/Delivery.h"
#include "app/HelpTexts.h"
#include "app/OptionRecord.h"
#include "app/ServiceMethods.h"
#include "app/Shell.h"
#include "common/FileUtil.h"
#include "common/Text.h"
#include "common/Version.h"
#include "solvers/DefaultSolver.h"

namespace qv {
namespace {

constexpr std::pair<OptionField, OptionField> kInputFiles[] = {
    {&qvOptionsStruc::optionFile, &qvOptionsStruc::optionText},
    {&qvOptionsStruc::instanceFile, &qvOptionsStruc::instanceText},
    {&qvOptionsStruc::processInputFile, &qvOptionsStruc::processInputText},
};

constexpr std::pair<std::string_view, void (*)()> kRemoteMethods[] = {
    {"send", send},         {"getJobID", getJobID}, {"kill", kill},
    {"retrieve", retrieve}, {"knock", knock},
};

void prepareMethod(qvOptionsStruc& record) {
  record.solverName = toLower(record.solverName);
  for (const auto& [file, text] : kInputFiles) {
    const std::string fileName = unquoted(record.*file);
    if (!fileName.empty()) record.*text = FileUtil::getFileAsString(fileName);
  }
  if (record.serviceMethod == "send") printAsRequested(record);
}

void runMethod(std::string_view name) {
  for (const auto& [remoteName, method] : kRemoteMethods) {
    if (name == remoteName) return method();
  }
  solve(InstanceText::release);
}

/// Throws ErrorClass only when an error result cannot be written.
int runCommandLine(std::span<const std::string> arguments) {
  RunOptions record;
  try {
    readCommandLine(arguments, record);
    if (record.helpRequested || record.versionRequested) {
      std::cout << "\n\n" << (record.helpRequested ? get_help() : QVgetVersionInfo()) << '\n';
      return EXIT_SUCCESS;
    }
    prepareMethod(record);
  } catch (...) {
    deliverFailure(Browser::start);
    return EXIT_FAILURE;
  }
  runMethod(record.serviceMethod);
  return EXIT_SUCCESS;
}

}  // namespace

int runProgram(std::span<const std::string> arguments) {
  // std::cout stays synchronized with stdio, which keeps it in order with the libraries' printf.
  std::cout << QVgetVersionInfo() << std::flush;
  if (arguments.empty()) {
    interactiveShell();
    return EXIT_SUCCESS;
  }
  try {
    return runCommandLine(arguments);
  } catch (...) {
    std::cout << currentErrorMessage() << '\n';
    return EXIT_FAILURE;
  }
}

}  // namespace qv
