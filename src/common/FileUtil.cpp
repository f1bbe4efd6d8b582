#include "common/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "common/ErrorClass.h"
#include "common/Interruption.h"

namespace qv {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

ErrorClass fileError(const std::string& problem, const std::string& fileName) {
  return ErrorClass(problem + fileName + "\n");
}

/// The same, with the system's reason for the failure.
ErrorClass fileError(const std::string& problem, const std::string& fileName, int error) {
  return ErrorClass(problem + fileName + ": " + std::strerror(error) + "\n");
}

constexpr const char* kOpening = " There was a problem opening the file: ";
constexpr const char* kWriting = " There was a problem writing the file: ";

/// A descriptor that is closed with the object, unless it has been closed already.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  int get() const { return descriptor_; }
  int release() { return std::exchange(descriptor_, -1); }
  void reset(int descriptor) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = descriptor;
  }

 private:
  int descriptor_;
};

/// Writes the text, less its NUL characters, and closes the file: buffered bytes may reach the disk
/// only then, so that is where a full disk can show. `durably`: they are on the disk before that.
/// Throws the failure with the system's reason, and Interruption at Ctrl-C.
void writeOut(Descriptor& file, std::string_view text, const std::string& fileName, bool durably) {
  constexpr std::size_t kPiece = 1 << 20;
  while (!text.empty()) {
    const std::size_t length = std::min(text.find('\0'), text.size());
    for (std::string_view run = text.substr(0, length); !run.empty();) {
      if (takeInterruption()) {
        throw Interruption(" Interrupted (Ctrl-C) while writing the file: " + fileName + "\n");
      }
      const ssize_t written = ::write(file.get(), run.data(), std::min(run.size(), kPiece));
      if (written < 0 && errno != EINTR) throw fileError(kWriting, fileName, errno);
      if (written > 0) run.remove_prefix(static_cast<std::size_t>(written));
    }
    text.remove_prefix(std::min(length + 1, text.size()));
  }
  if (durably && ::fsync(file.get()) != 0) throw fileError(kWriting, fileName, errno);
  if (::close(file.release()) != 0) throw fileError(kWriting, fileName, errno);
}

/// Writes over what the file holds: a device, a pipe or a terminal cannot be replaced.
void writeInPlace(const std::string& fileName, std::string_view text) {
  Descriptor file(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) throw fileError(kOpening, fileName, errno);
  writeOut(file, text, fileName, false);
}

/// A new file beside the one that it is to replace, which it does only once it is whole, so that
/// the old content stays until then and a reader never meets a part of the new one. It is removed
/// with the object until it has taken the other's place.
class Replacement {
 public:
  /// Made as the system makes files, with the usual permissions; made() says whether it could be.
  explicit Replacement(std::filesystem::path target) : target_(std::move(target)) {
    static std::atomic<unsigned> count = 0;
    for (int attempt = 0; !made_ && attempt < 100; ++attempt) {
      path_ = target_;
      // Named after the file, within the longest name that a folder takes.
      path_.replace_filename("." + target_.filename().string().substr(0, 200) + "." +
                             std::to_string(getpid()) + "-" + std::to_string(++count) + ".part");
      file_.reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      made_ = file_.get() >= 0;
      if (!made_ && errno != EEXIST) break;
    }
  }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() {
    if (made_ && !placed_) ::unlink(path_.c_str());
  }

  /// False, with errno set, when the file could not be made.
  bool made() const { return made_; }

  void takeModeOf(const struct stat& file) const { ::fchmod(file_.get(), file.st_mode & 07777); }

  void replaceWith(std::string_view text, const std::string& fileName) {
    writeOut(file_, text, fileName, true);
    if (::rename(path_.c_str(), target_.c_str()) != 0) throw fileError(kWriting, fileName, errno);
    placed_ = true;
  }

 private:
  std::filesystem::path target_;
  std::filesystem::path path_;
  Descriptor file_{-1};
  bool made_ = false;
  bool placed_ = false;
};

/// Buffered bytes reach the disk on closing, so that is where a full disk often shows.
bool writeAndClose(File file, std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = std::min(text.find('\0'), text.size());
    if (std::fwrite(text.data(), 1, length, file.get()) != length) return false;
    text.remove_prefix(std::min(length + 1, text.size()));
  }
  return std::fclose(file.release()) == 0;
}

}  // namespace

std::string FileUtil::getFileAsString(const std::string& fileName) {
  const File file(std::fopen(fileName.c_str(), "r"));
  if (!file) throw fileError(" Could not read the given file: ", fileName);

  std::string content;
  std::error_code sizeUnknown;
  const auto size = std::filesystem::file_size(fileName, sizeUnknown);
  if (!sizeUnknown) content.reserve(size);

  std::array<char, 1 << 16> block;
  while (const std::size_t length = std::fread(block.data(), 1, block.size(), file.get())) {
    content.append(block.data(), length);
    if (takeInterruption()) {
      throw Interruption(" Interrupted (Ctrl-C) while reading the file: " + fileName + "\n");
    }
  }
  if (std::ferror(file.get())) throw fileError(" There was a problem reading the file: ", fileName);
  return content;
}

std::vector<char> FileUtil::getFileAsChar(const std::string& fileName) {
  std::cout << fileName << std::endl;
  const std::string content = getFileAsString(fileName);
  return {content.c_str(), content.c_str() + content.size() + 1};
}

bool FileUtil::writeFileFromString(const std::string& fileName, std::string_view text) {
  if (fileName.empty()) throw fileError(kOpening, fileName, ENOENT);
  struct stat target {};
  const bool exists = ::stat(fileName.c_str(), &target) == 0;
  if (exists && S_ISDIR(target.st_mode)) throw fileError(kOpening, fileName, EISDIR);
  struct stat link {};
  const bool dangling = !exists && ::lstat(fileName.c_str(), &link) == 0;
  if ((exists && !S_ISREG(target.st_mode)) || dangling) {
    writeInPlace(fileName, text);
    return true;
  }
  std::filesystem::path path = fileName;
  if (exists) {
    // Through a symbolic link, which stays.
    std::error_code unresolved;
    std::filesystem::path file = std::filesystem::canonical(path, unresolved);
    if (!unresolved) path = std::move(file);
  }
  Replacement replacement(std::move(path));
  if (!replacement.made()) {
    const int error = errno;
    // A folder that lets the file be written but no file be made in it.
    if (exists && (error == EACCES || error == EPERM)) {
      writeInPlace(fileName, text);
      return true;
    }
    throw fileError(kOpening, fileName, error);
  }
  if (exists) replacement.takeModeOf(target);
  replacement.replaceWith(text, fileName);
  return true;
}

bool FileUtil::writeFileFromChar(const char* fileName, const char* text) {
  std::error_code ignored;
  if (!std::filesystem::exists(fileName, ignored)) return false;
  File file(std::fopen(fileName, "w"));
  return file && writeAndClose(std::move(file), text);
}

}  // namespace qv
