#include "app/RunProgram.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
#include "common/Interruption.h"
#include "common/SignalDisposition.h"
#include "common/Text.h"
#include "common/Version.h"
#include "instance_io/QVmps2qvil.h"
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

bool isSolve(std::string_view method) { return method.empty() || method == "solve"; }

/// Reads the files that the record names. The AMPL library reads an nl file only as it converts it,
/// so it reads it here as well, and a file that it cannot read is among the files not read.
void prepareMethod(qvOptionsStruc& record) {
  requireResultFilesApart(record);
  record.solverName = toLower(record.solverName);
  for (const auto& [file, text] : kInputFiles) {
    const std::string fileName = unquoted(record.*file);
    if (!fileName.empty()) record.*text = FileUtil::getFileAsString(fileName);
  }
  // The MPS file is read when it is converted, but one that is missing is a file not read.
  if (const std::string mpsFile = unquoted(record.mpsFile); !mpsFile.empty()) {
    QVmps2qvil::requireOpens(mpsFile);
  }
  if (record.serviceMethod == "send") printAsRequested(record);

  // Only a solve and send take the nl file, and only in place of a QViL text.
  const std::string nlFile = unquoted(record.nlFile);
  const bool solves = isSolve(record.serviceMethod);
  if (nlFile.empty() || !record.instanceText.empty() ||
      !(solves || record.serviceMethod == "send")) {
    return;
  }
  if (solves && unquoted(record.serviceLocation).empty()) {
    requireReadableNl(nlFile);
  } else {
    getQViLFromNl();  // a service takes QViL
  }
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
  finishStandardOutput();
  return EXIT_SUCCESS;
}

/// Fills a standard descriptor that the program was started without, so that no pipe or file that
/// it opens later takes its number and receives what a library prints, or is read as input.
/// /dev/null opened for reading gives the end of input and refuses writes, as the closed
/// descriptor would have.
void fillClosedStandardDescriptors() {
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
    const int empty = open("/dev/null", O_RDONLY);
    if (empty > descriptor) {
      dup2(empty, descriptor);
      close(empty);
    }
  }
}

}  // namespace

int runProgram(std::span<const std::string> arguments) {
  fillClosedStandardDescriptors();
  // Past a file-size limit a write then fails, as on a full disk, and the result is handled
  // the same way, instead of the program ending with the file half written.
  const SignalDisposition fileSizeLimit(SIGXFSZ, SIG_IGN);
  // Ctrl-C gives up the command under way, in the shell and on the command line alike; the shell
  // then goes on.
  const Interruptible interruptible;
  // std::cout stays synchronized with stdio, which keeps it in order with the libraries' printf.
  std::cout << QVgetVersionInfo() << std::flush;
  if (arguments.empty()) {
    interactiveShell();
    return EXIT_SUCCESS;
  }
  try {
    return runCommandLine(arguments);
  } catch (...) {
    const std::string message = currentErrorMessage();
    std::cout << message << std::endl;
    // Where standard output is what failed, the message can only go here.
    if (!std::cout) std::cerr << message << std::endl;
    return EXIT_FAILURE;
  }
}

}  // namespace qv
