/*
 * Runs the built program from the outside and checks its exit status, its standard output and the
 * files it leaves. A typical test pulls the first result document out of the output, or reads it
 * back from the -qvrl file, and compares its error message or objective value. The example models
 * are told apart by their optimum: 32.5 for lp.qvil, 9 for diet.mps and 25 for disc.nl. Files
 * written by one run stay for the next run of the same test, and some tests build on that.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "agent/TestServer.h"
#include "app/HelpTexts.h"
#include "app/ProgramFixture.h"
#include "common/Version.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using Program = ProgramFixture;
using testing::HasSubstr;
using testing::Not;

TEST_F(Program, HelpAndVersionReadNoFile) {
  // Help wins over the version when both are asked for. An absent instance that was looked for
  // would give status 1.
  const Outcome help = run({"-v", "--help", "-qvil", "absent"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output, "\n\n" + get_help() + "\n");
  EXPECT_EQ(run({"-v", "-qvil", "absent"}).output, "\n\n" + QVgetVersionInfo() + "\n");
}

TEST_F(Program, FailuresAreErrorResultsWithStatusOneOnlyBeforeTheMethod) {
  directory.write("bad.qvil", "<qvil><qvrl>");
  directory.write("bad.qvol", "<qvol><bad/></qvol>");
  struct Failure {
    Arguments arguments;
    int status;
    std::string message;
  };
  // Status 1 stands for a failure before the method begins, 0 for one that the method reports as
  // its result. So bad.qvil gives 0 when a local solve parses it, but 1 when printModel needs it
  // parsed before send. With two absent files the message names absent2: the option file is read
  // before the instance.
  for (const Failure& failure : std::vector<Failure>{
           {{"-solvr", "clp"}, 1, "The first character is: -"},
           {{"-config", "absent"}, 1, "Could not read the given file: absent"},
           {{"-qvil", "absent1", "-qvol", "absent2"}, 1, "given file: absent2"},
           {{"-qvplInput", "<qvrl>&"}, 1, "given file: <qvrl>&"},
           {{"-qvil", "bad.qvil", "-serviceMethod", "send", "printModel"}, 1, "PARSER ERROR"},
           {{"-solver", "clp"},
            0,
            "Error: no qvil, GAMS dat, AMPL nl, or mps file given for a local solve --- \n"
            " information in the qvol file is ignored for local solves."},
           {{"-dat", "a"}, 0, "a Gams Control specified locally but GAMSIP not present"},
           {{"-qvil", "bad.qvil"}, 0, "PARSER ERROR"},
           {{"-mps", "absent.mps"},
            1,
            "Could not read the MPS file absent.mps: it cannot be opened"},
           {{"-qvil", "examples/lp.qvil", "-solver", "X"}, 0, "solver type x is not supported"},
           {{"-qvil", "examples/lp.qvil", "-qvol", "bad.qvol"}, 0, "See line number: 1"},
       }) {
    SCOPED_TRACE(failure.message);
    const Outcome printed = run(failure.arguments);
    EXPECT_EQ(printed.status, failure.status);
    EXPECT_THAT(errorMessageOf(printed.result()), HasSubstr(failure.message));
    EXPECT_THAT(errorMessageOf(printed.result()), Not(HasSubstr("<generalStatus")));

    Arguments toFile = failure.arguments;
    // The name goes in front because scanning stops at a refused character: behind -solvr it would
    // never be read, and the error would go to standard output.
    toFile.insert(toFile.begin(), {"-qvrl", "out.qvrl"});
    EXPECT_EQ(run(toFile).result(), "");
    EXPECT_THAT(errorMessageOf(file("out.qvrl")), HasSubstr(failure.message));
  }
}

TEST_F(Program, AnNlFileThatCannotBeReadIsAFileNotRead) {
  directory.write("cut.nl", file("examples/disc.nl").substr(0, 60));
  directory.write("text.nl", "minimize x: x^2;\n");
  // The library believes the index of a variable in the Jacobian and writes past its arrays: where
  // that does not end its process, the converter finds the index out of range.
  std::string crash = file("examples/disc.nl");
  // The 1 in this place becomes 5, an index out of range. If the example changes and the text is
  // not found, replace throws std::out_of_range.
  crash.replace(crash.find("1 0\nG0"), 1, "5");
  directory.write("crash.nl", crash);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"absent.nl",
       "Could not read the nl file absent.nl: it cannot be opened: No such file or directory"},
      {"cut.nl", "Could not read the nl file cut.nl: Premature end of file, line 1 of cut.nl"},
      {"text.nl", "Could not read the nl file text.nl: jacdim: got M = 0, N = 0, NO = 0"},
      {"crash.nl", "Could not read the nl file crash.nl: "},
  };
  // Locally, and for a remote service, which takes the instance as QViL.
  for (const Arguments& method :
       {Arguments{}, Arguments{"-serviceMethod", "send", "-serviceLocation", "http://[::1]:9"}}) {
    for (const auto& [name, reason] : files) {
      SCOPED_TRACE(name);
      // Leaves a good result in out.qvrl, so that a failing run that did not replace it would show
      // the old content below.
      ASSERT_EQ(run({"-qvil", "examples/lp.qvil", "-qvrl", "out.qvrl"}).status, 0);
      Arguments arguments = {"-nl", name, "-qvrl", "out.qvrl"};
      arguments.insert(arguments.end(), method.begin(), method.end());
      // The result of the run before is not left to be taken for this one's.
      EXPECT_EQ(run(arguments).status, 1);
      EXPECT_THAT(errorMessageOf(file("out.qvrl")), testing::StartsWith(reason));
      // Drops elements 2 and 3, -qvrl and out.qvrl, and keeps -nl, the name and what method added;
      // the error then goes to standard output.
      arguments.erase(arguments.begin() + 2, arguments.begin() + 4);
      EXPECT_THAT(errorMessageOf(run(arguments).result()), HasSubstr(reason));
    }
  }
}

TEST_F(Program, RefusesAResultFileThatIsAnInputByAnyName) {
  directory.write("m.qvil", file("examples/lp.qvil"));
  directory.write("m.nl", file("examples/disc.nl"));
  directory.write("m.mps", file("examples/diet.mps"));
  directory.write("m.config", "-qvil examples/lp.qvil\n");
  directory.write("m.qvol", "<qvol></qvol>");
  directory.write("m.qvpl", "<qvpl></qvpl>");
  std::filesystem::create_symlink("m.qvil", directory.path("link"));
  std::filesystem::create_hard_link(directory.path("m.qvil"), directory.path("hard"));
  std::filesystem::create_directory(directory.path("sub"));
  struct Case {
    Arguments arguments;
    std::string refusal;
  };
  // The rows name one file in different ways: directly, with ./, through a link, through .., by
  // its full path, and as m for m.nl, where the ending is added.
  for (const Case& refused : std::vector<Case>{
           {{"-qvil", "m.qvil", "-qvrl", "m.qvil"},
            "result is not written to m.qvil: it is the instance"},
           {{"-qvil", "m.qvil", "-qvrl", "./m.qvil"}, "./m.qvil: it is the instance file m.qvil"},
           {{"-qvil", "m.qvil", "-qvrl", "link"}, "link: it is the instance file m.qvil"},
           {{"-qvil", "./hard", "-qvrl", "m.qvil"}, "m.qvil: it is the instance file ./hard"},
           {{"-mps", "m.mps", "-qvrl", "sub/../m.mps"}, "it is the instance file m.mps"},
           {{"-nl", "m", "-qvrl", "m.nl"}, "m.nl: it is the instance file m.nl"},
           {{"-qvil", "examples/lp.qvil", "-qvol", "m.qvol", "-qvrl", directory.path("m.qvol")},
            "it is the option file m.qvol"},
           {{"-config", "m.config", "-qvrl", "m.config"}, "it is the configuration file m.config"},
           {{"-serviceMethod", "knock", "-qvplInput", "m.qvpl", "-qvplOutput", "m.qvpl"},
            "The QVpL output is not written to m.qvpl: it is the QVpL input file m.qvpl"},
       }) {
    SCOPED_TRACE(refused.refusal);
    // The contents are compared after the run: a refusal that came only once the file had been
    // opened for writing would show as a changed input.
    const std::vector<std::string> before = {file("m.qvil"),   file("m.nl"),   file("m.mps"),
                                             file("m.config"), file("m.qvol"), file("m.qvpl")};
    const Outcome outcome = run(refused.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(errorMessageOf(outcome.result()), HasSubstr(refused.refusal));
    EXPECT_EQ((std::vector<std::string>{file("m.qvil"), file("m.nl"), file("m.mps"),
                                        file("m.config"), file("m.qvol"), file("m.qvpl")}),
              before);
  }
  // Another file of the same name, and a device, which a result does not replace, take it.
  for (const Arguments& taken :
       {Arguments{"-qvil", "m.qvil", "-qvrl", "sub/m.qvil"},
        Arguments{"-qvil", "m.qvil", "-qvol", "/dev/null", "-qvrl", "/dev/null"}}) {
    EXPECT_EQ(run(taken).status, 0) << taken.back();
  }
  EXPECT_NEAR(objectiveOf(file("sub/m.qvil")), 32.5, 1e-9);
}

TEST_F(Program, AnErrorResultThatCannotBeWrittenIsPrintedWithTheReason) {
  // Two things fail here: the instance is absent, and so is the directory no. The first becomes
  // the error result, the second the line at the end of the output.
  const Outcome outcome = run({"-qvil", "absent", "-qvrl", "no/out"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(errorMessageOf(outcome.result()), HasSubstr("file: absent"));
  EXPECT_THAT(outcome.output,
              testing::EndsWith("problem opening the file: no/out: No such file or directory\n\n"));
}

TEST_F(Program, AResultThatCannotBeWrittenIsPrintedBeforeTheReason) {
  const Outcome outcome = run({"-qvil", "examples/lp.qvil", "-qvrl", "no/out"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NEAR(objectiveOf(outcome.result()), 32.5, 1e-9);
  // Cuts the output at the first end tag. result() looks for a declaration before it looks for an
  // end tag, so the leading tag is passed over and the second document is found.
  const Outcome after{1, outcome.output.substr(outcome.output.find("</qvrl>"))};
  EXPECT_THAT(errorMessageOf(after.result()), HasSubstr("problem opening the file: no/out"));
  EXPECT_THAT(outcome.output,
              testing::EndsWith("problem opening the file: no/out: No such file or directory\n\n"));
}

TEST_F(Program, AResultLostOnStandardOutputIsAFailure) {
  // Writes to /dev/full fail for want of space. The same arguments give status 0 in the table of
  // failures above, so the 1 comes from the lost output.
  const int status = std::system("'" QV_PROGRAM "' -solver clp >/dev/full");
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(Program, QViLWinsOverNlAndNlOverMps) {
  Arguments arguments = {"-nl", "examples/disc.nl", "-mps", "examples/diet.mps"};
  EXPECT_NEAR(objectiveOf(run(arguments).result()), 25, 1e-5);
  // 25 above is the optimum of disc.nl, where 9 would mean that the MPS file was taken; with the
  // QViL file added, 32.5 must win over both.
  arguments.insert(arguments.begin(), {"-qvil", "examples/lp.qvil"});
  EXPECT_NEAR(objectiveOf(run(arguments).result()), 32.5, 1e-9);
}

TEST_F(Program, AConfigurationFileTakesQuotedPathsAndYieldsToTheCommandLine) {
  directory.write("my diet.mps", file("examples/diet.mps"));
  directory.write("config",
                  "-mps \"my diet.mps\"\n-qvrl \"my, result\"\nsolver absent\nbrowser \"" +
                      makeBrowser() + "\"");
  // The solver on the command line comes before -config and still wins over the solver named in
  // the file.
  EXPECT_EQ(run({"-solver", "CBC", "-config", "config"}).status, 0);
  EXPECT_NEAR(objectiveOf(file("my, result")), 9, 1e-9);
  // The file shown exists only if the browser, whose own path holds a space, was started with the
  // quoted result name as one argument.
  EXPECT_THAT(XmlDocument(file("shown")).text("//solverInvoked"), HasSubstr("cbc"));
}

TEST_F(Program, NeverWritesToAPartOfTheResultFilesName) {
  directory.write("notes", "precious");
  run({"-qvil", "examples/lp.qvil", "-qvrl", "notes,2.qvrl"});
  EXPECT_NEAR(objectiveOf(file("notes,2.qvrl")), 32.5, 1e-9);

  // In the file the comma is refused after notes has been stored as the result name. The error
  // must go to standard output, not to that half of a name.
  directory.write("config", "-qvrl notes,2.qvrl");
  EXPECT_THAT(errorMessageOf(run({"-config", "config"}).result()), HasSubstr("character is: ,"));
  EXPECT_EQ(file("notes"), "precious");
}

TEST_F(Program, TheBrowserGetsTheResultFileAsItsOneArgument) {
  const std::string browser = makeBrowser();
  run({"-qvil", "examples/lp.qvil", "-browser", browser});
  EXPECT_EQ(file("shown"), "(no file)");

  // A result, an error result of the method, and one of the program itself.
  for (const Arguments& arguments : {Arguments{"-qvil", "examples/lp.qvil", "-qvrl", "--help"},
                                     Arguments{"-dat", "a", "-qvrl", "a;touch owned"},
                                     Arguments{"-qvil", "absent", "-qvrl", "$(touch owned)"}}) {
    Arguments withBrowser = arguments;
    withBrowser.insert(withBrowser.end(), {"-browser", browser});
    run(withBrowser);
    // The copy must equal the file whose name is the last argument, so a name such as --help, or
    // one with blanks and shell signs, has reached the browser unchanged.
    EXPECT_THAT(file("shown"), testing::AllOf(HasSubstr("<qvrl"), file(arguments.back())));
  }
  // A shell that read the result name as a command would have made this file.
  EXPECT_EQ(file("owned"), "(no file)");
}

TEST_F(Program, AMissingBrowserLeavesTheResultAlone) {
  const Outcome outcome =
      run({"-qvil", "examples/lp.qvil", "-qvrl", "out", "-browser", "./absent"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.output, HasSubstr("Could not start the browser ./absent"));
  EXPECT_NEAR(objectiveOf(file("out")), 32.5, 1e-9);
}

TEST_F(Program, PrintsTheModelOnceAndThenSolves) {
  for (const auto& [format, name, mark] : {std::tuple{"-qvil", "examples/lp.qvil", "5*doors"},
                                           {"-mps", "examples/diet.mps", "4*OATS"},
                                           {"-nl", "examples/disc.nl", "<= 25"}}) {
    const Outcome outcome = run({format, name, "--printModel", "-printRow", "0", "-qvrl", "out"});
    EXPECT_THAT(outcome.output, testing::AllOf(HasSubstr(mark), Not(HasSubstr("Row 0:"))));
    // The first and last place of the mark agree only if it was printed once; the result itself
    // goes to out and cannot add another.
    EXPECT_EQ(outcome.output.find(mark), outcome.output.rfind(mark));
    EXPECT_GT(objectiveOf(file("out")), 0) << name;
  }
}

TEST_F(Program, PrintsTheRowThatTheLeadingDigitsName) {
  // The number is read as far as its digits go: 1x is 1 and abc is 0, while -1 prints the
  // objective. 4294967296 is 2 to the power 32; it is held at the largest int, 2147483647, where
  // cutting it to 32 bits would give row 0.
  for (const auto& [row, header, mark] : {std::tuple{"-1", "\nRow -1:\n\n", "5*doors"},
                                          {"1x", "\nRow 1:\n\n", "<= 11"},
                                          {"abc", "\nRow 0:\n\n", "<= 18"},
                                          {"4294967296", "\nRow 2147483647:\n\n", "not found"}}) {
    EXPECT_THAT(run({"-qvil", "examples/lp.qvil", "-printRow", row, "-qvrl", "out"}).output,
                testing::AllOf(testing::StartsWith(header), HasSubstr(mark)));
  }
}

}  // namespace
}  // namespace qv::test
