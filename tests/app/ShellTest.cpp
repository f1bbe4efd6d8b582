/*
 * Plays typed sessions to the program's prompt and checks what it prints, turn by turn. A test
 * hands all its lines to shell() at once and gets a list of answers, numbered from 0 by the
 * command prompt they followed. Input that runs out at a command prompt leaves one more answer at
 * the end, so a session without quit has one more answer than commands. Results inside an answer
 * are cut out with Outcome::result() and read as XML.
 */
#include <filesystem>

#include "agent/TestServer.h"
#include "app/HelpTexts.h"
#include "app/ProgramFixture.h"
#include "common/Version.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using Shell = ProgramFixture;
using testing::HasSubstr;

const std::string kListing = "HERE ARE THE OPTION VALUES SO FAR:\n";
// Compared whole with the answer to solve, so the blanks before the line ends count too.
const std::string kNoInstance =
    "\nYou did not specify an optimization instance!!!\n"
    "Please enter file format option (qvil, nl, or mps) \n"
    "followed by the option value which is the file location. \n\n\n";

// The turns share one shell, so their order matters: a value set in one turn shows in the listings
// after it until a reset clears it.
TEST_F(Shell, AnswersASession) {
  const std::string invalid = "\nYou did not enter a valid option.\n";
  // The listing after retrieve was given its location: the whole typed line is taken, blank
  // included, and it is still set three turns later at qvplOutput.
  const std::string located = kListing + "Service Location = a b\n";
  // Each pair is what is typed and the complete answer. A newline inside an entry replies to a
  // second prompt within the same turn: "printRow\n" sends an empty line where a number is asked
  // for, and "retrieve\na b" sends the location.
  const std::vector<std::pair<std::string, std::string>> session = {
      {"  ", invalid},
      {"Solve", invalid},
      {"-qvil a", invalid},
      {"solver\tclp", invalid},
      {"solve", kNoInstance},
      {"printModel", "no instance defined; print command ignored\n\n"},
      {"printRow 1", kListing + "no instance defined; print command ignored\n\n"},
      {"printRow\n", "Please enter the number of a constraint (>=0) or objective (<0): " +
                         kListing + "no line number given; print command ignored\n\n"},
      {"?", get_options() + "\n\n"},
      {"help me", get_options() + "\n\n"},
      {"version", QVgetVersionInfo() + "\n\n"},
      {"  solver  CLP cbc", kListing + "Selected Solver = CLP\n\n"},
      {"list", kListing + "Selected Solver = clp\n\n"},
      {"reset", "\nAll options reset.\n\n"},
      {"qvol absent", kListing + "QVoL file = absent\n Could not read the given file: absent\n\n"},
      {"reset", "\nAll options reset.\n\n"},
      {"retrieve\na b",
       "\nA service location is required\nPlease type the URL of the remote service: "
       "\nCannot retrieve: no JobID and no QVoL file\n\n"},
      {"kill", "\nCannot kill: no JobID and no QVoL file\n\n"},
      {"knock", "\nCannot knock -- no QVplInputFile specificed\n\n"},
      {"qvplOutput out", located + "\n"},
      {"exit", ""},
  };
  std::string input;
  std::vector<std::string> expected;
  for (const auto& [line, answer] : session) {
    input += line + "\n";
    expected.push_back(answer);
  }
  // The list typed after exit must get no answer; the matcher compares the number of answers as
  // well as their texts, so an extra one fails.
  EXPECT_THAT(shell(input + "list\n"), testing::ElementsAreArray(expected));
}

// With no input at all the greeting and one prompt are still printed.
TEST_F(Shell, EndsWithItsInputOrAtQuit) {
  EXPECT_EQ(run({}).output,
            "At the prompt enter a valid command or option value pair.\n"
            "Enter the \"solve\" command to optimize.\n"
            "Type \"quit\" or \"exit\" to leave the application. \n"
            "Type \"help\" or \"?\" for a list of valid options.\n\n"
            "Please enter a command, or an option followed by an option value: ");
  // Each input must give exactly one answer. The cases are quit before another command, input that
  // ends where a value is asked for, with or without a final newline, and a quit behind the value
  // on the same line, which ends the session before list is reached.
  for (const auto& [input, lastWords] : std::vector<std::pair<std::string, std::string>>{
           {"quit\nlist\n", ""},
           {"qvil\n", "Please enter the name of an qvil file: "},
           {"send", "Please type the URL of the remote service: "},
           {"solver\nclp quit\nlist\n", "Selected Solver = clp\n\n"},
       }) {
    EXPECT_THAT(shell(input), testing::ElementsAre(testing::EndsWith(lastWords)));
  }
}

// A successful load replaces the instance whatever its format, and a failed one leaves it alone.
TEST_F(Shell, SolvesAndPrintsTheInstanceLoadedLast) {
  // The blank in the name makes the quotes in the session necessary.
  directory.write("my lp", file("examples/lp.qvil"));
  const std::vector<std::string> answers = shell(
      "qvil\n\"my lp\"\nsolve\nsolve\n"
      "nl examples/disc.nl\nprintRow 0\nsolve\n"  // Printing leaves a conversion behind.
      "mps examples/diet.mps\nprintModel\nsolve\n"
      "qvil absent\nsolve\nnl a,b.nl\nsolve\nlist\n");  // Neither replaces the MPS file.
  // Fourteen commands and the prompt at which the input ends; the file name on its own line
  // belongs to turn 0.
  ASSERT_EQ(answers.size(), 15);
  // Turns that solve, with the objective of the instance in force: 32.5 for the LP, 25 for the nl
  // file, 9 for the MPS file. Turns 10 and 12 follow failed loads and must still give 9.
  for (const auto& [turn, objective] :
       {std::pair{1, 32.5}, {2, 32.5}, {5, 25}, {8, 9}, {10, 9}, {12, 9}}) {
    EXPECT_NEAR(objectiveOf(Outcome{0, answers[turn]}.result()), objective, 1e-5) << turn;
  }
  EXPECT_THAT(answers[4], HasSubstr("<= 25"));
  // Only the MPS file is listed: loading it dropped the names of the qvil and nl files before it.
  EXPECT_EQ(answers[6], kListing + "MPS File Name = examples/diet.mps\n\n");
  EXPECT_THAT(answers[7], HasSubstr("4*OATS"));
  EXPECT_THAT(answers[9], HasSubstr("Could not read the given file: absent"));
  EXPECT_THAT(answers[11], testing::EndsWith("The first character is: ,\n\n"));
  EXPECT_EQ(answers[13], kListing + "MPS File Name = examples/diet.mps\n\n");
}

TEST_F(Shell, SolvesAfreshAfterCouenne) {
  const std::vector<std::string> answers =
      shell("solver couenne\nqvil examples/nlp.qvil\nsolve\nsolver ipopt\nsolve\nsolve\n");
  ASSERT_EQ(answers.size(), 7);
  const XmlDocument global(Outcome{0, answers[2]}.result());
  // Both solvers reach 48 here, so the objective alone would not tell which of them ran.
  EXPECT_EQ(global.text("//solverInvoked"), "Varnex Couenne");
  EXPECT_NEAR(objectiveOf(Outcome{0, answers[2]}.result()), 48, 1e-6);
  // Nothing of the Couenne solve is left to the next ones, which give Ipopt's answer twice alike.
  const std::string local = Outcome{0, answers[4]}.result();
  EXPECT_EQ(XmlDocument(local).text("//solverInvoked"), "Varnex Ipopt");
  EXPECT_NEAR(objectiveOf(local), 48, 1e-6);
  // Compared as text, so anything carried over from one solve to the next shows even if the
  // numbers agree.
  EXPECT_EQ(answers[5], answers[4]);
}

TEST_F(Shell, KeepsItsLinesFromCbc) {
  // A stray "--" among Cbc's words has it read a model from standard input.
  directory.write("options", R"(<qvol><optimization><solverOptions numberOfSolverOptions="1">
      <solverOption solver="cbc" name="-"/></solverOptions></optimization></qvol>)");
  const std::vector<std::string> answers =
      shell("qvil examples/mip.qvil\nqvol options\nsolve\nlist\n");
  ASSERT_EQ(answers.size(), 5);
  EXPECT_THAT(errorMessageOf(Outcome{0, answers[2]}.result()),
              HasSubstr("a command word replaced the model"));
  // The shell still received the list line, which a model read from standard input would have
  // swallowed.
  EXPECT_THAT(answers[3], testing::StartsWith(kListing + "QViL file = examples/mip.qvil\n"));
}

TEST_F(Shell, GoesOnAfterFailures) {
  // An element that is never closed, so that parsing fails.
  directory.write("bad", "<qvil>");
  const std::vector<std::string> answers = shell(
      "solver clp,x\nqvil bad\nprintModel\n"
      "qvil examples/lp.qvil\nqvrl no/out\nsolve\nqvrl out\nsolve\n");
  ASSERT_EQ(answers.size(), 9);
  EXPECT_THAT(answers[0], testing::EndsWith("The first character is: ,\n\n"));
  EXPECT_THAT(answers[2], HasSubstr("PARSER ERROR"));
  // The result that the file could not take comes first, then the reason.
  EXPECT_NEAR(objectiveOf(Outcome{0, answers[5]}.result()), 32.5, 1e-9);
  // Cuts the answer at the end of the first document, so that result() finds the error result
  // behind it.
  const Outcome afterResult{0, answers[5].substr(answers[5].find("</qvrl>"))};
  EXPECT_THAT(errorMessageOf(afterResult.result()), HasSubstr("no/out"));
  EXPECT_THAT(answers[5], testing::Not(HasSubstr("Solve command executed")));
  EXPECT_THAT(answers[7],
              testing::EndsWith("\nSolve command executed. Please see out for results.\n\n"));
  EXPECT_NEAR(objectiveOf(file("out")), 32.5, 1e-9);
}

TEST_F(Shell, RefusesAnNlFileThatCannotBeReadAndGoesOnWithTheInstanceBefore) {
  // The first 60 characters only, so the file ends too early.
  directory.write("cut.nl", file("examples/disc.nl").substr(0, 60));
  directory.write("text.nl", "minimize x: x^2;\n");
  std::string crash = file("examples/disc.nl");
  // Turns the line "1 0" before "G0" into "5 0", a count larger than the file bears out. If the
  // example no longer held this text, find() would give npos and replace() would throw, rather
  // than leave the file intact and the test without its point.
  crash.replace(crash.find("1 0\nG0"), 1, "5");  // the library writes past its arrays
  directory.write("crash.nl", crash);
  const std::vector<std::string> answers = shell(
      "qvil examples/lp.qvil\nnl absent.nl\nnl cut.nl\nnl text.nl\nnl crash.nl\nlist\nsolve\n"
      "nl examples/disc.nl\nnl cut.nl\nprintRow 0\nsolve\n");
  ASSERT_EQ(answers.size(), 12);
  EXPECT_THAT(answers[1], HasSubstr("Could not read the given file: absent.nl"));
  EXPECT_THAT(answers[2], HasSubstr("Could not read the nl file cut.nl: Premature end of file"));
  EXPECT_THAT(answers[3], HasSubstr("Could not read the nl file text.nl: jacdim: got M = 0"));
  // Only the start of the message is fixed; the reason after it is left open.
  EXPECT_THAT(answers[4], HasSubstr("Could not read the nl file crash.nl: "));
  // None of the four refused names is listed, and the solve after it still gives the LP's 32.5.
  EXPECT_EQ(answers[5], kListing + "QViL file = examples/lp.qvil\n\n");
  EXPECT_NEAR(objectiveOf(Outcome{0, answers[6]}.result()), 32.5, 1e-9);
  EXPECT_THAT(answers[8], HasSubstr("Could not read the nl file cut.nl"));
  // The same rule with an nl file as the instance before: row 0 and the objective 25 are still
  // those of disc.nl.
  EXPECT_THAT(answers[9], HasSubstr("<= 25"));
  EXPECT_NEAR(objectiveOf(Outcome{0, answers[10]}.result()), 25, 1e-5);
}

TEST_F(Shell, RefusesAResultFileThatIsAnInputByAnyName) {
  directory.write("m.qvil", file("examples/lp.qvil"));
  directory.write("m.qvol", "<qvol></qvol>");
  // The target is relative to the link's own directory, so link leads to m.qvol beside it.
  std::filesystem::create_symlink("m.qvol", directory.path("link"));
  const std::vector<std::string> answers =
      shell("qvil m.qvil\nqvrl ./m.qvil\nsolve\nqvol m.qvol\nqvrl link\nsolve\nqvrl out\nsolve\n");
  ASSERT_EQ(answers.size(), 9);
  // The result is printed instead, then the error result and the refusal.
  for (const auto& [turn, refusal] :
       {std::pair{2, "The result is not written to ./m.qvil: it is the instance file m.qvil"},
        {5, "The result is not written to link: it is the option file m.qvol"}}) {
    EXPECT_NEAR(objectiveOf(Outcome{0, answers[turn]}.result()), 32.5, 1e-9);
    EXPECT_THAT(answers[turn], testing::EndsWith(std::string(refusal) + "\n"));
  }
  // Both inputs are compared as text with what was written, since a refusal that came after the
  // file was opened for writing would have emptied it.
  EXPECT_EQ(file("m.qvil"), file("examples/lp.qvil"));
  EXPECT_EQ(file("m.qvol"), "<qvol></qvol>");
  EXPECT_NEAR(objectiveOf(file("out")), 32.5, 1e-9);
}

}  // namespace
}  // namespace qv::test
