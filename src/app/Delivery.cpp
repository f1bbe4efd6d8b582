#include "app/Delivery.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "app/OptionRecord.h"
#include "common/ErrorClass.h"
#include "common/FileUtil.h"
#include "common/Interruption.h"
#include "instance_io/QVnl2qvil.h"
#include "result/ErrorResult.h"
#include "solvers/DefaultSolver.h"

namespace qv {
namespace {

/// A result or an answer that neither its file nor standard output holds.
class Lost : public ErrorClass {
 public:
  using ErrorClass::ErrorClass;
};

/// Whether a document has been printed, for want of a file or in place of one.
bool printedDocument = false;

[[noreturn]] void failedOnStandardOutput(int error) {
  // So that what is printed next is tried afresh.
  std::clearerr(stdout);
  std::cout.clear();
  throw ErrorClass(std::string("There was a problem writing to standard output: ") +
                   std::strerror(error));
}

/// Prints the document and a line end on standard output and has them written out. Throws the
/// failure with the system's reason, and Interruption at Ctrl-C.
void print(std::string_view document) {
  std::cout.flush();
  std::clearerr(stdout);
  constexpr std::size_t kPiece = 1 << 20;
  for (std::size_t at = 0; at < document.size(); at += kPiece) {
    throwIfInterrupted("while writing to standard output");
    const std::string_view piece = document.substr(at, kPiece);
    if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) {
      failedOnStandardOutput(errno);
    }
  }
  if (std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0) failedOnStandardOutput(errno);
  printedDocument = true;
}

/// Throws Lost when the document cannot be printed either.
void printAsOnlyCopy(std::string_view document, const std::string& otherFailure) {
  try {
    print(document);
  } catch (const Interruption&) {
    throw;
  } catch (const ErrorClass& failure) {
    throw Lost(otherFailure + failure.message);
  }
}

/// A file that the run reads, and what it is to the run.
struct InputFile {
  OptionField field;
  std::string_view kind;
};

constexpr InputFile kInputFiles[] = {
    {&qvOptionsStruc::configFile, "configuration"},
    {&qvOptionsStruc::instanceFile, "instance"},
    {&qvOptionsStruc::mpsFile, "instance"},
    {&qvOptionsStruc::nlFile, "instance"},
    {&qvOptionsStruc::optionFile, "option"},
    {&qvOptionsStruc::processInputFile, "QVpL input"},
    {&qvOptionsStruc::gamsControlFile, "dat"},
};

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// Why a document of this kind must not be written to the file, or nothing. A device or a pipe is
/// written as it stands and loses nothing; a file that does not exist yet is no input.
std::optional<std::string> overwritesInput(const qvOptionsStruc& record,
                                           const std::string& fileName, std::string_view what) {
  struct stat output {};
  if (fileName.empty() || stat(fileName.c_str(), &output) != 0 || !S_ISREG(output.st_mode)) {
    return std::nullopt;
  }
  for (const auto& [field, kind] : kInputFiles) {
    std::string input = unquoted(record.*field);
    if (input.empty()) continue;
    if (field == &qvOptionsStruc::nlFile) input = QVnl2qvil::fileRead(input);
    struct stat read {};
    if (stat(input.c_str(), &read) == 0 && sameFile(read, output)) {
      std::string refusal = "The " + std::string(what) + " is not written to " + fileName;
      return refusal.append(": it is the ").append(kind).append(" file ").append(input);
    }
  }
  return std::nullopt;
}

void writeOrPrint(const std::string& fileName, std::string_view document, std::string_view what) {
  std::cout.flush();  // The file may be /dev/stdout, and a browser shares the stream too.
  if (fileName.empty()) return printAsOnlyCopy(document, "");
  if (const auto refusal = overwritesInput(*qvoptions, fileName, what)) {
    printAsOnlyCopy(document, *refusal + "\n");
    throw ErrorClass(*refusal);
  }
  try {
    FileUtil::writeFileFromString(fileName, document);
  } catch (const Interruption&) {
    throw;
  } catch (const ErrorClass& failure) {
    // What the file was to hold, a result that may have taken hours, is not lost with it.
    printAsOnlyCopy(document, failure.message);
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
  writeOrPrint(fileName, document, "result");
  if (browser == Browser::start && !fileName.empty() && !program.empty()) {
    runBrowser(program, fileName);
  }
}

void deliverFailure(Browser browser) {
  bool lost = false;
  try {
    throw;
  } catch (const Lost&) {
    lost = true;
  } catch (...) {
  }
  deliverResult(errorResult(currentErrorMessage()), browser);
  // The error result says why, and yet what was made is gone.
  if (lost) throw;
}

void requireResultFilesApart(const qvOptionsStruc& record) {
  for (const auto& [field, what] : {std::pair{&qvOptionsStruc::resultFile, "result"},
                                    {&qvOptionsStruc::processOutputFile, "QVpL output"}}) {
    if (const auto refusal = overwritesInput(record, unquoted(record.*field), what)) {
      throw ErrorClass(*refusal);
    }
  }
}

void deliverProcessOutput(std::string_view document) {
  writeOrPrint(unquoted(qvoptions->processOutputFile), document, "QVpL output");
}

void finishStandardOutput() {
  if (!printedDocument) return;
  std::cout.flush();
  if (std::fflush(stdout) != 0) failedOnStandardOutput(errno);
  // A file system may report a failed write only when the file is closed; standard output itself
  // stays open for what comes after.
  const int copy = dup(STDOUT_FILENO);
  if (copy >= 0 && close(copy) != 0) failedOnStandardOutput(errno);
}

}  // namespace qv
