#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace qv::test {

/// The message of the ErrorClass that the action throws, or "(no error)".
std::string errorOf(const std::function<void()>& action);

/// What the action writes on standard output.
std::string outputOf(const std::function<void()>& action);

/// The absolute path of a file of the source tree, such as "examples/lp.qvil".
std::string sourcePath(std::string_view relativePath);

/// A whole number from the environment variable `name`, or `otherwise`: how a differential test
/// runs thousands of programs, or another seed, locally, where CI runs a few hundred.
int fromEnvironment(const char* name, int otherwise);

/// A new directory that is removed with all it holds.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory();

  /// The path of a file in the directory, or without a name of the directory itself.
  std::string path(std::string_view name = "") const;

  /// Writes a file, byte for byte, and returns its path.
  std::string write(std::string_view name, std::string_view content) const;

 private:
  std::string path_;
};

}  // namespace qv::test
