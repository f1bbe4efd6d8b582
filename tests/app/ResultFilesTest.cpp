// What a result file holds when runs share it or a write fails: one whole document, the old one
// until the new one is complete.

#include <filesystem>
#include <string>
#include <vector>

#include "app/ProgramFixture.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using ResultFiles = ProgramFixture;
using testing::HasSubstr;

/// An LP whose result is some 250 KB: min the sum of 4,000 variables, their sum at least 1.
std::string wideProblem() {
  std::string mps = "NAME WIDE\nROWS\n N COST\n G R0\nCOLUMNS\n";
  for (int j = 0; j < 4000; ++j) mps += "    X" + std::to_string(j) + " COST 1 R0 1\n";
  return mps + "RHS\n    RHS R0 1\nENDATA\n";
}

int valueCount(std::string_view document) {
  return static_cast<int>(XmlDocument(document).texts("//variables/values/var").size());
}

TEST_F(ResultFiles, TwoRunsWritingOneFileLeaveOneWholeResultInIt) {
  directory.write("wide.mps", wideProblem());
  for (int round = 0; round < 40; ++round) {
    runScript(R"("$0" "$@" >/dev/null & "$0" "$@" >/dev/null; wait)",
              {"-mps", "wide.mps", "-solver", "clp", "-qvrl", "out.qvrl"});
    const std::string result = file("out.qvrl");
    ASSERT_TRUE(XmlDocument(result).wellFormed()) << "round " << round;
    ASSERT_EQ(valueCount(result), 4000) << "round " << round;
  }
  // Nothing of the writing is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_THAT(names, testing::UnorderedElementsAre("examples", "out.qvrl", "stdin.txt",
                                                   "stdout.txt", "wide.mps"));
}

TEST_F(ResultFiles, AFileThatTakesNothingKeepsItsResultAndTheRunFails) {
  directory.write("wide.mps", wideProblem());
  ASSERT_EQ(run({"-qvil", "examples/lp.qvil", "-qvrl", "out.qvrl"}).status, 0);
  const std::string earlier = file("out.qvrl");

  // Not even the error result fits; standard output, through the pipe, takes both.
  const Outcome outcome = runScript(R"((ulimit -f 0; "$0" "$@"; echo "exit status $?") | cat)",
                                    {"-mps", "wide.mps", "-solver", "clp", "-qvrl", "out.qvrl"});
  EXPECT_THAT(outcome.output, testing::EndsWith("exit status 1\n"));
  EXPECT_EQ(valueCount(Outcome{0, outcome.output}.result()), 4000);
  EXPECT_EQ(file("out.qvrl"), earlier);
}

}  // namespace
}  // namespace qv::test
