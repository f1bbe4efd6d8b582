#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

namespace qv::test {

using Arguments = std::vector<std::string>;

/// How a run of the program went.
struct Outcome {
  /// The exit status; negative for a signal.
  int status = 0;
  /// Standard output after the banner.
  std::string output;

  /// The first QVrL document of the output, or the empty text.
  std::string result() const;
};

/// A run of the program that a test acts on while it lasts. It is in a process group of its own,
/// which holds the program and its children.
class RunningProgram {
 public:
  RunningProgram(pid_t program, std::string outputFile)
      : program_(program), output_(std::move(outputFile)) {}

  /// Waits until standard output holds the text; fails the test if the program ends first.
  void awaitOutput(std::string_view text) const;

  /// Waits until the processes that the program started have worked for that much processor
  /// time, as a solve in its own process does once it is under way; fails the test if the
  /// program ends first.
  void awaitChildWork(std::chrono::milliseconds work) const;

  /// Sends the signal to the program alone, or to its whole group as a terminal does.
  void signal(int number) const;
  void signalGroup(int number) const;

  /// Waits for the end of the program; a run that does not end within a minute is killed.
  Outcome finish() const;

  /// Whether a process of the group is left that has not ended.
  bool groupLives() const;

 private:
  bool ended() const;

  pid_t program_;
  std::string output_;
};

/// Runs the built program in a directory of its own, which holds a copy of examples/.
class ProgramFixture : public testing::Test {
 protected:
  ProgramFixture();

  Outcome run(Arguments arguments, std::string_view input = "") const;

  /// Starts a run that the test acts on; standard input is `input`.
  RunningProgram start(Arguments arguments, std::string_view input = "") const;

  /// Runs a shell script in which "$0" is the program and "$@" the arguments, to start it with
  /// closed descriptors, limits or dispositions that a shell sets up. The output is the script's.
  Outcome runScript(std::string_view script, Arguments arguments) const;

  /// Starts such a script, in a process group of its own, for the test to act on.
  RunningProgram startScript(std::string_view script, Arguments arguments = {}) const;

  /// What the shell printed in answer to each line, and at the end of the input.
  std::vector<std::string> shell(std::string_view input) const;

  /// Makes a named pipe in the directory and returns its path.
  std::string makePipe(std::string_view name) const;

  /// The content of a file of the directory, or "(no file)".
  std::string file(std::string_view name) const;

  /// Makes a browser that copies the file it is given to "shown", and returns its path.
  std::string makeBrowser() const;

  const TemporaryDirectory directory;
};

/// What the shell printed after each of its prompts.
std::vector<std::string> answersOf(std::string_view output);

/// The writing end of a named pipe, for a program that reads the other end.
class PipeInto {
 public:
  /// Opens the pipe once the program has opened it for reading; fails the test if that takes more
  /// than a minute.
  explicit PipeInto(const std::string& path);
  PipeInto(const PipeInto&) = delete;
  PipeInto& operator=(const PipeInto&) = delete;
  ~PipeInto();

  /// Writes the bytes; false when the program has closed its end first.
  bool write(std::string_view bytes) const;

 private:
  int descriptor_ = -1;
};

/// The objective value of a QVrL document; NaN when it has none.
double objectiveOf(std::string_view document);

}  // namespace qv::test
