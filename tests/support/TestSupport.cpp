/*
 * Helpers that turn what an action throws or prints into a string, read settings and locate files,
 * and a directory that lives as long as its object.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/ErrorClass.h"

namespace qv::test {

std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ErrorClass& error) {
    return error.message;
  }
  return "(no error)";
}

int fromEnvironment(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  return text ? std::atoi(text) : otherwise;
}

std::string outputOf(const std::function<void()>& action) {
  testing::internal::CaptureStdout();
  try {
    action();
  } catch (...) {
    // Ends the capture before the exception goes on; left open, it would make the next capture
    // fail.
    testing::internal::GetCapturedStdout();
    throw;
  }
  return testing::internal::GetCapturedStdout();
}

std::string sourcePath(std::string_view relativePath) {
  return std::string(QV_SOURCE_DIR "/").append(relativePath);
}

TemporaryDirectory::TemporaryDirectory()
    : path_(std::filesystem::temp_directory_path() / "qv-test-XXXXXX") {
  // mkdtemp replaces the X's in place, so path_ then holds the real name.
  if (!mkdtemp(path_.data())) throw std::runtime_error("cannot create " + path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  // With an error_code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryDirectory::path(std::string_view name) const {
  return (path_ + '/').append(name);
}

std::string TemporaryDirectory::write(std::string_view name, std::string_view content) const {
  // The temporary stream closes at the end of this statement, so the content is written before the
  // path is returned.
  std::ofstream(path(name)) << content;
  return path(name);
}

}  // namespace qv::test
