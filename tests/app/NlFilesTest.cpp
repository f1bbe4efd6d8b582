// The AMPL library reads an nl file in a process of its own: on a cut or damaged file it may end
// that process or write past its arrays, and the program goes on to report it either way.

#include <random>
#include <string>

#include "app/CurrentInstance.h"
#include "common/ErrorClass.h"
#include "common/FileUtil.h"
#include "instance/QVInstance.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

constexpr int kDamagedFiles = 300;

TEST(NlFiles, EveryCutAndDamagedFileIsReadOrRefused) {
  const std::string original = FileUtil::getFileAsString(test::sourcePath("examples/disc.nl"));
  const test::TemporaryDirectory files;
  const std::string path = files.write("a.nl", original);
  ASSERT_EQ(instanceFromNl(path)->getVariableNumber(), 2);

  int read = 0;
  int refused = 0;
  const auto readOrRefuse = [&](const std::string& text) {
    files.write("a.nl", text);
    try {
      instanceFromNl(path);
      ++read;
    } catch (const ErrorClass& error) {
      EXPECT_NE(error.message, "") << text;
      ++refused;
    }
  };
  for (std::size_t size = 0; size < original.size(); ++size) readOrRefuse(original.substr(0, size));
  std::mt19937 random(7);
  for (int round = 0; round < kDamagedFiles; ++round) {
    std::string damaged = original;
    for (int k = std::uniform_int_distribution(1, 3)(random); k > 0; --k) {
      damaged[std::uniform_int_distribution<std::size_t>(0, original.size() - 1)(random)] =
          static_cast<char>(std::uniform_int_distribution(0, 255)(random));
    }
    readOrRefuse(damaged);
  }
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace qv
