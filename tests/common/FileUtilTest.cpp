#include "common/FileUtil.h"

#include <unistd.h>

#include <filesystem>

#include "support/TestSupport.h"

namespace qv {
namespace {

using namespace std::string_literals;
using test::errorOf;

TEST(FileUtil, ReadsEveryByteAndWritesAllButNul) {
  const test::TemporaryDirectory directory;
  const std::string content = "a\0b\r\n"s + std::string(200000, 'x');
  const std::string path = directory.write("file", content);
  EXPECT_EQ(FileUtil::getFileAsString(path), content);

  EXPECT_TRUE(FileUtil::writeFileFromString(path, "\0a\0\0b\0"s));
  std::vector<char> chars;
  EXPECT_EQ(test::outputOf([&] { chars = FileUtil::getFileAsChar(path); }), path + "\n");
  EXPECT_THAT(chars, testing::ElementsAre('a', 'b', '\0'));
}

TEST(FileUtil, ReadsAPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "piped", 5), 5);
  close(ends[1]);
  EXPECT_EQ(FileUtil::getFileAsString("/dev/fd/" + std::to_string(ends[0])), "piped");
  close(ends[0]);
}

TEST(FileUtil, FailuresNameTheFile) {
  EXPECT_EQ(errorOf([] { FileUtil::getFileAsString("/no/file"); }),
            " Could not read the given file: /no/file\n");
  EXPECT_EQ(errorOf([] { FileUtil::getFileAsString("/"); }),
            " There was a problem reading the file: /\n");
  EXPECT_EQ(errorOf([] { FileUtil::writeFileFromString("/no/file", "x"); }),
            " There was a problem opening the file: /no/file\n");
  for (const std::size_t size : {1, 1000000}) {
    EXPECT_EQ(errorOf([&] { FileUtil::writeFileFromString("/dev/full", std::string(size, 'x')); }),
              " There was a problem writing the file: /dev/full\n");
  }
}

TEST(FileUtil, WriteFromCharReplacesOnlyAFileThatExists) {
  const test::TemporaryDirectory directory;
  const std::string path = directory.write("file", "a longer old text");
  EXPECT_TRUE(FileUtil::writeFileFromChar(path.c_str(), "new"));
  EXPECT_EQ(FileUtil::getFileAsString(path), "new");

  EXPECT_FALSE(FileUtil::writeFileFromChar(directory.path("absent").c_str(), "new"));
  EXPECT_FALSE(std::filesystem::exists(directory.path("absent")));
}

}  // namespace
}  // namespace qv
