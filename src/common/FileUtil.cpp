#include "common/FileUtil.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "common/ErrorClass.h"

namespace qv {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

ErrorClass fileError(const std::string& problem, const std::string& fileName) {
  return ErrorClass(problem + fileName + "\n");
}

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
  File file(std::fopen(fileName.c_str(), "w"));
  if (!file) throw fileError(" There was a problem opening the file: ", fileName);
  if (!writeAndClose(std::move(file), text)) {
    throw fileError(" There was a problem writing the file: ", fileName);
  }
  return true;
}

bool FileUtil::writeFileFromChar(const char* fileName, const char* text) {
  std::error_code ignored;
  if (!std::filesystem::exists(fileName, ignored)) return false;
  File file(std::fopen(fileName, "w"));
  return file && writeAndClose(std::move(file), text);
}

}  // namespace qv
