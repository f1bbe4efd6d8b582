#include "app/Delivery.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "app/OptionRecord.h"
#include "common/ErrorClass.h"
#include "common/FileUtil.h"
#include "result/ErrorResult.h"
#include "solvers/DefaultSolver.h"

namespace qv {
namespace {

void writeOrPrint(const std::string& fileName, std::string_view document) {
  std::cout.flush();  // The file may be /dev/stdout, and a browser shares the stream too.
  if (fileName.empty()) {
    std::cout << document << std::endl;
    if (!std::cout) throw ErrorClass("There was a problem writing to standard output");
    return;
  }
  try {
    FileUtil::writeFileFromString(fileName, document);
  } catch (const ErrorClass&) {
    // What the file was to hold, a result that may have taken hours, is not lost with it.
    std::cout << document << std::endl;
    throw;
  }
}

/// No command processor is involved, so nothing in either name is interpreted. A failure is only
/// printed: an error result would replace the result that was to be shown.
void runBrowser(std::string browser, std::string fileName) {
  if (fileName.starts_with('-')) fileName.insert(0, "./");
  char* const arguments[] = {browser.data(), fileName.data(), nullptr};
  pid_t child = 0;
  if (const int error =
          posix_spawnp(&child, browser.c_str(), nullptr, nullptr, arguments, environ)) {
    std::cout << "Could not start the browser " << browser << ": " << std::strerror(error) << '\n';
    return;
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void deliverResult(std::string_view document, Browser browser) {
  const std::string fileName = unquoted(qvoptions->resultFile);
  const std::string program = unquoted(qvoptions->browser);
  writeOrPrint(fileName, document);
  if (browser == Browser::start && !fileName.empty() && !program.empty()) {
    runBrowser(program, fileName);
  }
}

void deliverFailure(Browser browser) { deliverResult(errorResult(currentErrorMessage()), browser); }

void deliverProcessOutput(std::string_view document) {
  writeOrPrint(unquoted(qvoptions->processOutputFile), document);
}

}  // namespace qv
