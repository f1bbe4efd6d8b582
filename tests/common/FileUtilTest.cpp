/*
 * Exercises reading and writing on real files, links, pipes and devices, so the system itself
 * supplies the errors. The central rule is that a regular file is replaced whole or keeps its old
 * content, with no helper file left behind; where replacement is impossible, the write goes in
 * place. Failures are checked by their full text, which names the file and, when opening or
 * writing fails, the system's reason. A pending Ctrl-C counts as a failure too, and it is used up
 * by the call that reports it.
 */
#include "common/FileUtil.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <vector>

#include "common/Interruption.h"
#include "common/SignalDisposition.h"

#include "support/TestSupport.h"

namespace qv {
namespace {

using namespace std::string_literals;
using test::errorOf;

TEST(FileUtil, ReadsEveryByteAndWritesAllButNul) {
  const test::TemporaryDirectory directory;
  // The s suffix keeps the literal's full length, so the NUL inside it does not cut the content
  // short.
  const std::string content = "a\0b\r\n"s + std::string(200000, 'x');
  const std::string path = directory.write("file", content);
  EXPECT_EQ(FileUtil::getFileAsString(path), content);

  EXPECT_TRUE(FileUtil::writeFileFromString(path, "\0a\0\0b\0"s));
  std::vector<char> chars;
  // Only "ab" reached the file. Reading it as characters prints the path and appends a closing
  // NUL, which makes three elements.
  EXPECT_EQ(test::outputOf([&] { chars = FileUtil::getFileAsChar(path); }), path + "\n");
  EXPECT_THAT(chars, testing::ElementsAre('a', 'b', '\0'));
}

TEST(FileUtil, ReadsAPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "piped", 5), 5);
  // The reader meets the end of a pipe only when no write end is open, so without this close the
  // read would wait forever.
  close(ends[1]);
  EXPECT_EQ(FileUtil::getFileAsString("/dev/fd/" + std::to_string(ends[0])), "piped");
  close(ends[0]);
}

TEST(FileUtil, FailuresNameTheFileAndTheSystemsReason) {
  const test::TemporaryDirectory directory;
  EXPECT_EQ(errorOf([] { FileUtil::getFileAsString("/no/file"); }),
            " Could not read the given file: /no/file\n");
  // A directory can be opened for reading but not read, hence a message other than that for a
  // missing file.
  EXPECT_EQ(errorOf([] { FileUtil::getFileAsString("/"); }),
            " There was a problem reading the file: /\n");
  const std::string opening = " There was a problem opening the file: ";
  for (const auto& failure : std::vector<std::pair<std::string, std::string>>{
           {"/no/file", opening + "/no/file: No such file or directory\n"},
           {directory.path(), opening + directory.path() + ": Is a directory\n"},
           {directory.path() + "/", opening + directory.path() + "/: Is a directory\n"},
       }) {
    EXPECT_EQ(errorOf([&] { FileUtil::writeFileFromString(failure.first, "x"); }), failure.second);
  }
  // One byte may sit in a buffer until the file is flushed or closed, while a million bytes reach
  // the device earlier. Both must report the full device.
  for (const std::size_t size : {1, 1000000}) {
    EXPECT_EQ(errorOf([&] { FileUtil::writeFileFromString("/dev/full", std::string(size, 'x')); }),
              " There was a problem writing the file: /dev/full: No space left on device\n");
  }
}

/// The names in the directory.
std::vector<std::string> namesIn(const test::TemporaryDirectory& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator gives names in no particular order, so they are sorted to be comparable.
  std::ranges::sort(names);
  return names;
}

/// Lowers the limit on the size of the files that this process writes for as long as it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lower = previous_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }

 private:
  // Writing past the limit raises SIGXFSZ, which by default ends the process; while it is ignored,
  // the write fails with an error instead. It is in force before the constructor's body lowers the
  // limit and lasts until the destructor's body has restored it.
  const SignalDisposition writesFail_{SIGXFSZ, SIG_IGN};
  rlimit previous_{};
};

TEST(FileUtil, ReplacesAFileWholeOrNotAtAll) {
  const test::TemporaryDirectory directory;
  const std::string path = directory.write("result", "old");
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  const std::string large(3 << 20, 'x');

  EXPECT_TRUE(FileUtil::writeFileFromString(path, large));
  EXPECT_EQ(FileUtil::getFileAsString(path), large);
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));

  EXPECT_TRUE(FileUtil::writeFileFromString(path, "new"));
  {
    // The 3 MiB do not fit into 4096 bytes, so the write fails partway, yet the file must still
    // read "new" afterwards.
    const FileSizeLimit limit(4096);
    EXPECT_EQ(errorOf([&] { FileUtil::writeFileFromString(path, large); }),
              " There was a problem writing the file: " + path + ": File too large\n");
  }
  {
    // This has to exist before the signal is raised, or Ctrl-C would take its default course and
    // end the process.
    const Interruptible interruptible;
    std::raise(SIGINT);
    EXPECT_EQ(errorOf([&] { FileUtil::writeFileFromString(path, large); }),
              " Interrupted (Ctrl-C) while writing the file: " + path + "\n");
  }
  EXPECT_EQ(FileUtil::getFileAsString(path), "new");
  // Neither failed write may leave a second name in the directory.
  EXPECT_THAT(namesIn(directory), testing::ElementsAre("result"));
}

TEST(FileUtil, ReadingStopsAtCtrlC) {
  const test::TemporaryDirectory directory;
  const std::string path = directory.write("instance", std::string(1 << 20, 'x'));
  const Interruptible interruptible;
  std::raise(SIGINT);
  EXPECT_EQ(errorOf([&] { FileUtil::getFileAsString(path); }),
            " Interrupted (Ctrl-C) while reading the file: " + path + "\n");
  // The failed call took the note of Ctrl-C with it, so the same read now runs to its end.
  EXPECT_EQ(FileUtil::getFileAsString(path).size(), 1 << 20);
}

TEST(FileUtil, ReplacesAFileOfTheLongestName) {
  const test::TemporaryDirectory directory;
  // Names of 255 bytes are the longest that common file systems take, so a helper file could not
  // be named by adding to this one.
  const std::string path = directory.write(std::string(255, 'r'), "old");
  EXPECT_TRUE(FileUtil::writeFileFromString(path, "new"));
  EXPECT_EQ(FileUtil::getFileAsString(path), "new");
}

TEST(FileUtil, WritesThroughLinksAndIntoPipes) {
  const test::TemporaryDirectory directory;
  const std::string target = directory.write("target", "old");
  std::filesystem::create_symlink(target, directory.path("link"));
  // The target of this link does not exist yet; writing through the link creates it, which is why
  // "absent" is listed below.
  std::filesystem::create_symlink(directory.path("absent"), directory.path("dangling"));
  for (const char* link : {"link", "dangling"}) {
    EXPECT_TRUE(FileUtil::writeFileFromString(directory.path(link), link));
    EXPECT_TRUE(std::filesystem::is_symlink(directory.path(link)));
    EXPECT_EQ(FileUtil::getFileAsString(directory.path(link)), link);
  }
  EXPECT_EQ(FileUtil::getFileAsString(target), "link");
  EXPECT_THAT(namesIn(directory), testing::ElementsAre("absent", "dangling", "link", "target"));

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_TRUE(FileUtil::writeFileFromString("/dev/fd/" + std::to_string(ends[1]), "piped"));
  // The read below ends only after this last write end is closed.
  close(ends[1]);
  EXPECT_EQ(FileUtil::getFileAsString("/dev/fd/" + std::to_string(ends[0])), "piped");
  close(ends[0]);
}

TEST(FileUtil, WritesInPlaceWhereTheFolderTakesNoNewFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const test::TemporaryDirectory directory;
  const std::string path = directory.write("result", "old");
  // Mode 0500 lets the owner list and enter the folder but create nothing in it. The file inside
  // stays writable, so its content can still be changed in place.
  std::filesystem::permissions(directory.path(), std::filesystem::perms(0500));
  EXPECT_TRUE(FileUtil::writeFileFromString(path, "new"));
  EXPECT_EQ(FileUtil::getFileAsString(path), "new");
  // Without write permission on the folder, the file in it could not be deleted during cleanup.
  std::filesystem::permissions(directory.path(), std::filesystem::perms::owner_all);
}

TEST(FileUtil, WriteFromCharReplacesOnlyAFileThatExists) {
  const test::TemporaryDirectory directory;
  const std::string path = directory.write("file", "a longer old text");
  // The new text is shorter than the old one, so a write that did not truncate would leave a tail
  // behind.
  EXPECT_TRUE(FileUtil::writeFileFromChar(path.c_str(), "new"));
  EXPECT_EQ(FileUtil::getFileAsString(path), "new");

  EXPECT_FALSE(FileUtil::writeFileFromChar(directory.path("absent").c_str(), "new"));
  EXPECT_FALSE(std::filesystem::exists(directory.path("absent")));
}

}  // namespace
}  // namespace qv
