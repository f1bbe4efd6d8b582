#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// Reads and writes files whole. Pipes and devices work like regular files.
class FileUtil {
 public:
  /// Every byte of the file. Throws ErrorClass when it cannot be opened or read.
  static std::string getFileAsString(const std::string& fileName);

  /// Prints the file name, then returns every byte of the file followed by one NUL.
  static std::vector<char> getFileAsChar(const std::string& fileName);

  /// Replaces the file's content by the text, less its NUL characters, and returns true.
  /// Throws ErrorClass when the file cannot be opened, written or closed.
  static bool writeFileFromString(const std::string& fileName, std::string_view text);

  /// Replaces the content of a file that exists already. False on any failure.
  static bool writeFileFromChar(const char* fileName, const char* text);
};

}  // namespace qv
