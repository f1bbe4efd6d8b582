/*
 * Passes argument lists through readCommandLine and checks the fields of the record it fills, or
 * the message of the error it raises. A list is read into a fresh record, so no option carries
 * over to the next one.
 */
#include "app/CommandLine.h"

#include "app/ProgramFixture.h"

namespace qv {
namespace {

using test::Arguments;
using test::errorOf;

qvOptionsStruc recordOf(const Arguments& arguments) {
  qvOptionsStruc record;
  readCommandLine(arguments, record);
  return record;
}

TEST(CommandLine, TakesTheArgumentAfterAKeywordWhole) {
  for (const std::string value :
       {"notes,2.qvrl", "my notes quit", "it's \"x\"\n\xC3\xA9", "\"quoted\"", "-qvil", ""}) {
    // The value may itself look like options: "-qvil" has to end up as a file name, and "my notes
    // quit" must not set quit.
    const qvOptionsStruc record =
        recordOf({"-h", "-qvrl", value, "nl", value, "-qvplOutput", value, "-solver", "clp"});
    EXPECT_THAT((Arguments{record.resultFile, record.nlFile, record.processOutputFile}),
                testing::Each(value));
    EXPECT_EQ(record.solverName, "clp");
    EXPECT_TRUE(record.helpRequested);
    EXPECT_FALSE(record.quit);
  }
}

TEST(CommandLine, ScansAllOtherArgumentsInOrder) {
  // One argument can hold several options, and a later option wins: cbc gives way to clp, and a to
  // b.
  const qvOptionsStruc record = recordOf({"-solver cbc -mps a", "-mps", "b", "-solver clp",
                                          "-serviceMethod", "send", "-qvil", "c", "qvil"});
  EXPECT_EQ(
      (Arguments{record.solverName, record.mpsFile, record.serviceMethod, record.instanceFile}),
      (Arguments{"clp", "b", "send", ""}));

  for (const Arguments& wrong : {Arguments{"-qvil"}, Arguments{"qvplOutput", "a"},
                                 Arguments{"--qvil", "a"}, Arguments{"-serviceMethod", "Solve"}}) {
    EXPECT_THAT(errorOf([&] { recordOf(wrong); }), testing::HasSubstr("spurious")) << wrong[0];
  }
}

TEST(CommandLine, HoldsExactlyMaxchars) {
  // sizeof counts the eight characters and the terminating null, so room is 5000 - 9 = 4991: that
  // many x are accepted and 4992 are refused.
  const std::size_t room = 5000 - sizeof " -qvil  ";
  EXPECT_EQ(recordOf({"-qvil", std::string(room, 'x')}).instanceFile.size(), room);
  EXPECT_EQ(errorOf([&] {
              recordOf({"-qvil", std::string(room + 1, 'x')});
            }),
            "The command line exceeds allocated storage. Increase parameter MAXCHARS.");
}

TEST(CommandLine, OverridesTheConfigurationFile) {
  const test::TemporaryDirectory directory;
  const std::string config =
      directory.write("a, b", "solver cbc\n-qvil\nmodel.qvil\n--printModel -config /not/read\n");
  // -config comes last, yet clp beats the cbc in the file, so precedence does not follow the order
  // of the arguments.
  const qvOptionsStruc record = recordOf({"-solver", "clp", "-config", config});
  EXPECT_EQ(record.solverName, "clp");
  EXPECT_EQ(record.instanceFile, "model.qvil");
  EXPECT_TRUE(record.printModel);
}

}  // namespace
}  // namespace qv
