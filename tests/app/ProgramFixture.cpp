#include "app/ProgramFixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "common/FileUtil.h"
#include "common/Numbers.h"
#include "common/Version.h"
#include "support/XmlDocument.h"

namespace qv::test {

std::string Outcome::result() const {
  constexpr std::string_view kEndTag = "</qvrl>";
  const std::size_t start = output.find("<?xml");
  const std::size_t end = output.find(kEndTag, start);
  if (end == std::string::npos) return "";
  std::string document = output.substr(start, end + kEndTag.size() - start);
  EXPECT_TRUE(XmlDocument(document).wellFormed()) << document;
  return document;
}

ProgramFixture::ProgramFixture() {
  std::filesystem::copy(sourcePath("examples"), directory.path("examples"));
}

Outcome ProgramFixture::run(Arguments arguments, std::string_view input) const {
  arguments.insert(arguments.begin(), QV_PROGRAM);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  directory.write("stdin.txt", input);
  directory.write("stdout.txt", "");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.path().c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "stdin.txt", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "stdout.txt", O_WRONLY, 0);
  pid_t child = 0;
  const int error = posix_spawn(&child, QV_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (error != 0 || waitpid(child, &status, 0) < 0)
    throw std::runtime_error("cannot run " QV_PROGRAM);

  const std::string banner = QVgetVersionInfo();
  std::string output = file("stdout.txt");
  EXPECT_THAT(output, testing::StartsWith(banner));
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status),
          output.erase(0, banner.size())};
}

std::vector<std::string> ProgramFixture::shell(std::string_view input) const {
  constexpr std::string_view kPrompt =
      "Please enter a command, or an option followed by an option value: ";
  const Outcome outcome = run({}, input);
  EXPECT_EQ(outcome.status, 0);

  std::vector<std::string> answers;
  for (std::size_t at = outcome.output.find(kPrompt); at != std::string::npos;) {
    const std::size_t start = at + kPrompt.size();
    at = outcome.output.find(kPrompt, start);
    answers.push_back(outcome.output.substr(start, at - start));
  }
  return answers;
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
  return values.empty() ? QVNaN() : std::stod(values.front());
}

}  // namespace qv::test
