#include "app/Program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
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
#include "instance/QVInstance.h"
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

/// Reads the files that the record names, and returns the instance of its nl file when the method
/// solves that locally. The AMPL library reads an nl file as it is converted, so a file that it
/// cannot read is found here, among the files not read, and that instance is then kept for the
/// solve.
std::shared_ptr<QVInstance> prepareMethod(qvOptionsStruc& record) {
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
    return nullptr;
  }
  if (solves && unquoted(record.serviceLocation).empty()) return instanceFromNl(nlFile);
  getQViLFromNl();  // a service takes QViL
  return nullptr;
}

void runMethod(std::string_view name, std::shared_ptr<QVInstance> nlInstance) {
  for (const auto& [remoteName, method] : kRemoteMethods) {
    if (name == remoteName) return method();
  }
  solve(InstanceText::release, std::move(nlInstance));
}

/// Throws ErrorClass only when an error result cannot be written.
int runCommandLine(std::span<const std::string> arguments) {
  RunOptions record;
  std::shared_ptr<QVInstance> nlInstance;
  try {
    readCommandLine(arguments, record);
    if (record.helpRequested || record.versionRequested) {
      std::cout << "\n\n" << (record.helpRequested ? get_help() : QVgetVersionInfo()) << '\n';
      return EXIT_SUCCESS;
    }
    nlInstance = prepareMethod(record);
  } catch (...) {
    deliverFailure(Browser::start);
    return EXIT_FAILURE;
  }
  runMethod(record.serviceMethod, std::move(nlInstance));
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
