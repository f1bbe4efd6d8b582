/*
 * Runs the built program as a child process in a temporary directory and hands its exit status and
 * output to the tests. Each start rewrites stdin.txt and stdout.txt there, spawns the child on
 * those files, and returns a handle that polls the output file, /proc and the wait status every 10
 * ms. The waits for output and work belong before finish, which collects the child they look at.
 * The group number equals the child's process number, which the signals and the /proc searches
 * rely on.
 */
#include "app/ProgramFixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "common/FileUtil.h"
#include "common/Numbers.h"
#include "common/SignalDisposition.h"
#include "common/Version.h"
#include "support/XmlDocument.h"

namespace qv::test {

std::string Outcome::result() const {
  constexpr std::string_view kEndTag = "</qvrl>";
  const std::size_t start = output.find("<?xml");
  // Without a declaration start is npos, and a search from there finds nothing, so the check below
  // covers a missing start as well as a missing end.
  const std::size_t end = output.find(kEndTag, start);
  if (end == std::string::npos) return "";
  std::string document = output.substr(start, end + kEndTag.size() - start);
  EXPECT_TRUE(XmlDocument(document).wellFormed()) << document;
  return document;
}

ProgramFixture::ProgramFixture() {
  std::filesystem::copy(sourcePath("examples"), directory.path("examples"));
}

namespace {

using namespace std::chrono_literals;

std::string withoutBanner(std::string output) {
  const std::string banner = QVgetVersionInfo();
  EXPECT_THAT(output, testing::StartsWith(banner));
  return output.starts_with(banner) ? output.erase(0, banner.size()) : output;
}

/// Starts `arguments` (the program first) in the directory, with standard input and output in
/// its files, in a process group of its own.
pid_t spawn(const TemporaryDirectory& directory, Arguments arguments, std::string_view input) {
  // The pointers lead into the strings of arguments, so that vector must stay unchanged until
  // posix_spawn returns.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  directory.write("stdin.txt", input);
  // The child opens this file with neither O_CREAT nor O_TRUNC, so it must exist and be empty
  // beforehand. A second start would empty it under a run still going on.
  directory.write("stdout.txt", "");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order they are added: the directory change comes first so that the
  // relative names after it are found there.
  posix_spawn_file_actions_addchdir_np(&actions, directory.path().c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "stdin.txt", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "stdout.txt", O_WRONLY, 0);
  // What the test runner left open is not the program's.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Zero makes the child the leader of a new group whose number is its own process number.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t child = 0;
  const int error = posix_spawn(&child, argv.front(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot run " + arguments.front());
  return child;
}

/// What /proc/PID/stat tells of a process.
struct ProcessState {
  char state = 0;
  pid_t group = 0;
  /// In clock ticks, in user and in system mode.
  long work = 0;
};

std::optional<ProcessState> stateOf(const std::filesystem::path& process) {
  std::ifstream stat(process / "stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // The name of the executable stands in parentheses and may itself hold spaces and parentheses,
  // so the fields are read from behind the last one: in "7 (a) b) S 1 7" the state is S and the
  // group 7.
  const std::size_t end = line.rfind(')');
  if (end == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(end + 1));
  ProcessState state;
  pid_t parent = 0;
  fields >> state.state >> parent >> state.group;
  // From the session to the faults of the children.
  long skipped = 0;
  // The group is field 5 of the line, so skipping 8 values, 6 to 13, leads to 14 and 15, the user
  // and system time.
  for (int field = 0; field < 8; ++field) fields >> skipped;
  long user = 0;
  long system = 0;
  fields >> user >> system;
  state.work = user + system;
  return state;
}

}  // namespace

bool RunningProgram::ended() const {
  siginfo_t ended{};
  // WNOWAIT leaves the child for finish to collect. With WNOHANG, si_pid stays 0 while the child
  // runs; an error, as after finish, counts as ended.
  return waitid(P_PID, program_, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0;
}

void RunningProgram::awaitOutput(std::string_view text) const {
  while (FileUtil::getFileAsString(output_).find(text) == std::string::npos) {
    // FAIL leaves only this method, so the test itself goes on after the call.
    if (ended()) FAIL() << "the program ended without printing " << text;
    std::this_thread::sleep_for(10ms);
  }
}

void RunningProgram::awaitChildWork(std::chrono::milliseconds work) const {
  // At 100 ticks a second, 500 ms are 50 ticks. The division rounds down, so 5 ms become 0 and the
  // wait ends at once.
  const long ticks = work.count() * sysconf(_SC_CLK_TCK) / 1000;
  for (;;) {
    long children = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::optional<ProcessState> state = stateOf(entry.path());
      // The program's own work is left out, and a child that has been collected no longer counts,
      // as its entry is gone.
      if (state && state->group == program_ &&
          entry.path().filename() != std::to_string(program_)) {
        children += state->work;
      }
    }
    if (children >= ticks) return;
    if (ended())
      FAIL() << "the program ended before its solve had worked for " << work.count() << " ms";
    std::this_thread::sleep_for(10ms);
  }
}

void RunningProgram::signal(int number) const { ::kill(program_, number); }

void RunningProgram::signalGroup(int number) const { ::kill(-program_, number); }

Outcome RunningProgram::finish() const {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  // Call this once: when the child has already been collected, waitpid returns -1, the loop ends
  // and the status reads 0.
  while (waitpid(program_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The loop goes on after the kill, so the child is still collected, with status -9.
      signalGroup(SIGKILL);
      ADD_FAILURE() << "the program did not end";
    }
    std::this_thread::sleep_for(10ms);
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status),
          FileUtil::getFileAsString(output_)};
}

bool RunningProgram::groupLives() const {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::optional<ProcessState> state = stateOf(entry.path());
    if (state && state->group == program_ && state->state != 'Z' && state->state != 'X') {
      return true;
    }
  }
  return false;
}

Outcome ProgramFixture::run(Arguments arguments, std::string_view input) const {
  Outcome outcome = start(std::move(arguments), input).finish();
  // Only here is the banner taken off; finish after start or startScript returns the output file
  // whole.
  outcome.output = withoutBanner(std::move(outcome.output));
  return outcome;
}

RunningProgram ProgramFixture::start(Arguments arguments, std::string_view input) const {
  arguments.insert(arguments.begin(), QV_PROGRAM);
  return {spawn(directory, std::move(arguments), input), directory.path("stdout.txt")};
}

Outcome ProgramFixture::runScript(std::string_view script, Arguments arguments) const {
  return startScript(script, std::move(arguments)).finish();
}

RunningProgram ProgramFixture::startScript(std::string_view script, Arguments arguments) const {
  arguments.insert(arguments.begin(), {"/bin/sh", "-c", std::string(script), QV_PROGRAM});
  return {spawn(directory, std::move(arguments), ""), directory.path("stdout.txt")};
}

std::vector<std::string> ProgramFixture::shell(std::string_view input) const {
  const Outcome outcome = run({}, input);
  EXPECT_EQ(outcome.status, 0);
  return answersOf(outcome.output);
}

std::string ProgramFixture::makePipe(std::string_view name) const {
  std::string path = directory.path(name);
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path);
  return path;
}

std::vector<std::string> answersOf(std::string_view output) {
  constexpr std::string_view kPrompt =
      "Please enter a command, or an option followed by an option value: ";
  std::vector<std::string> answers;
  for (std::size_t at = output.find(kPrompt); at != std::string::npos;) {
    const std::size_t start = at + kPrompt.size();
    at = output.find(kPrompt, start);
    // For the last prompt at is npos, and the huge length means the rest of the output. Text
    // before the first prompt is dropped: with P as the prompt, xPaPb gives a and b.
    answers.emplace_back(output.substr(start, at - start));
  }
  return answers;
}

PipeInto::PipeInto(const std::string& path) {
  // Without a reader, a writer that does not wait is refused; so the test never blocks on a
  // program that did not come to read.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while ((descriptor_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
    // ENXIO means that there is no reader yet; another error ends the wait. The descriptor then
    // stays negative and the destructor closes nothing.
    if (errno != ENXIO || std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the program did not open " << path;
      return;
    }
    std::this_thread::sleep_for(10ms);
  }
  // Clears O_NONBLOCK, so that later writes wait for room in the pipe.
  fcntl(descriptor_, F_SETFL, 0);
}

PipeInto::~PipeInto() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool PipeInto::write(std::string_view bytes) const {
  // A program that stops reading must not take the test with it.
  const SignalDisposition brokenPipe(SIGPIPE, SIG_IGN);
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string ProgramFixture::file(std::string_view name) const {
  const std::string path = directory.path(name);
  return std::filesystem::exists(path) ? FileUtil::getFileAsString(path) : "(no file)";
}

std::string ProgramFixture::makeBrowser() const {
  // It takes its time, so that "shown" exists at the end of the run only if the program waits.
  std::string path =
      directory.write("a browser", "#!/bin/sh\nsleep 0.1\n[ $# = 1 ] && cp \"$1\" shown\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

double objectiveOf(std::string_view document) {
  const std::vector<std::string> values = XmlDocument(document).texts("//objectives/values/obj");
  // NaN fails an EXPECT_NEAR, so a missing objective cannot pass for a value.
  return values.empty() ? QVNaN() : std::stod(values.front());
}

}  // namespace qv::test
