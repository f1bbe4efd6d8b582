#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// Reads and writes files whole. Pipes and devices work like regular files.
class FileUtil {
 public:
  /// Every byte of the file. Throws ErrorClass when it cannot be opened or read, and Interruption
  /// at Ctrl-C (see Interruptible).
  static std::string getFileAsString(const std::string& fileName);

  /// Prints the file name, then returns every byte of the file followed by one NUL.
  static std::vector<char> getFileAsChar(const std::string& fileName);

  /// Replaces the file's content by the text, less its NUL characters, and returns true. A regular
  /// file is replaced whole: the text goes to a new file in the same folder, which takes the old
  /// one's name (and permissions) once it is on the disk, so that the file holds either the old
  /// content or the new, and never a mixture of two writers'; a symbolic link stays and leads to
  /// the new file. Devices and pipes are written where they stand.
  /// Throws ErrorClass, with the system's reason, when the file cannot be opened, written or
  /// closed, and Interruption at Ctrl-C; a regular file then keeps its old content.
  static bool writeFileFromString(const std::string& fileName, std::string_view text);

  /// Replaces the content of a file that exists already. False on any failure.
  static bool writeFileFromChar(const char* fileName, const char* text);
};

}  // namespace qv
