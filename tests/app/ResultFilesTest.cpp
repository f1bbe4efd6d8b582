// What a result file holds when runs share it or a write fails, and when the run says it failed:
// the file holds one whole document, the old one until the new one is complete, and a result that
// neither the file nor standard output holds ends the run with status 1.

#include <filesystem>
#include <string>
#include <vector>

#include "agent/TestServer.h"
#include "app/ProgramFixture.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using ResultFiles = ProgramFixture;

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

TEST_F(ResultFiles, AResultThatNeitherCopyHoldsEndsTheRunWithStatusOne) {
  directory.write("wide.mps", wideProblem());
  // Standard output goes to a file under the same limit.
  const Outcome outcome = runScript(R"(ulimit -f 4; "$0" "$@" >printed; echo "exit status $?")",
                                    {"-mps", "wide.mps", "-solver", "clp", "-qvrl", "out.qvrl"});
  EXPECT_EQ(outcome.output, "exit status 1\n");
  // The error result fits, and says what became of both copies.
  EXPECT_EQ(errorMessageOf(file("out.qvrl")),
            " There was a problem writing the file: out.qvrl: File too large\n"
            "There was a problem writing to standard output: File too large");
}

}  // namespace
}  // namespace qv::test
