/*
 * Checks that work run through runInChildProcess looks to the caller like a plain call: its text
 * is returned, its exception arrives with the same message, and a child that dies becomes an error
 * naming the library. Output of both processes must keep its order. The last test goes through the
 * whole program with a solver that really aborts.
 */
#include "app/ChildProcess.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "agent/TestServer.h"
#include "app/ProgramFixture.h"
#include "common/ErrorClass.h"
#include "support/QViLProblem.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

TEST(ChildProcess, HandsBackTheTextOrTheFailureOfItsWork) {
  // A parent that waited for the child to end before reading would hang here, with the child stuck
  // writing to the full pipe.
  const std::string large(1 << 20, 'x');  // more than a pipe holds at once
  EXPECT_EQ(runInChildProcess("Clp", [&] { return std::string(large); }), large);
  // An empty text is a result, unlike an exit with status 0 that delivers no text, which is a
  // failure in the next test.
  EXPECT_EQ(runInChildProcess("Clp", [] { return std::string(); }), "");
  EXPECT_EQ(errorOf([] {
              runInChildProcess("Clp", []() -> std::string { throw ErrorClass("<qvrl/>"); });
            }),
            "<qvrl/>");
  EXPECT_EQ(errorOf([] {
              runInChildProcess("Clp", []() -> std::string { throw std::length_error("long"); });
            }),
            "long");
}

TEST(ChildProcess, AChildThatDiesOrEndsWithoutItsTextIsAnErrorNamingTheLibrary) {
  struct Case {
    void (*end)();
    std::string message;
  };
  // SIGUSR1 has different numbers on different platforms, so its message is put together here.
  // _exit ends the child at once, without a return or an exception that could carry a result.
  for (const Case& example : std::vector<Case>{
           {[] { std::abort(); }, "the SYMPHONY library ended abnormally: aborted"},
           {[] { std::raise(SIGTERM); }, "the SYMPHONY library ended abnormally: terminated"},
           {[] { std::raise(SIGUSR1); },
            "the SYMPHONY library ended abnormally: signal " + std::to_string(SIGUSR1)},
           {[] { _exit(3); },
            "the SYMPHONY library ended its process with status 3 without a result"},
           {[] { _exit(0); },
            "the SYMPHONY library ended its process with status 0 without a result"},
       }) {
    EXPECT_EQ(errorOf([&] {
                runInChildProcess("SYMPHONY", [&] {
                  example.end();
                  return std::string("unreached");
                });
              }),
              example.message);
  }
}

TEST(ChildProcess, WhatEitherProcessPrintsAppearsOnceAndInOrder) {
  const std::string output = outputOf([] {
    // A forked child inherits a copy of unwritten output, so text left in the buffer could appear
    // twice.
    std::printf("before, ");  // still in the stream's buffer when the child starts
    std::cout << "then, ";
    runInChildProcess("Clp", [] {
      std::printf("in the child, ");
      return std::string();
    });
    std::printf("after");
  });
  EXPECT_EQ(output, "before, then, in the child, after");
}

using LibraryFailures = ProgramFixture;

/// Bonmin, choosing the variable to branch on by strong branching on its relaxations, fails an
/// assertion on this infeasible integer program: 3y between 3.4 and 3.6 has no integer solution.
/// (With 3y = 3.5 the driver sees that no integer meets the row, and runs no search.)
const Problem kBonminAborts = {
    R"(<variables numberOfVariables="2">
         <var type="I" lb="-1" ub="3"/><var type="I" ub="4"/></variables>)",
    R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="2">
         <coef idx="0">-2</coef><coef idx="1">-3</coef></obj></objectives>)",
    R"(<constraints numberOfConstraints="3">
         <con ub="2.5" constant="-1.5"/><con lb="0" ub="1"/><con lb="1.9" ub="2.1" constant="-1.5"/>
       </constraints>)",
    {{3, 1}, {0.5, 0}, {0, 3}},
    ""};

TEST_F(LibraryFailures, ALibraryThatEndsTheProcessGivesAnErrorResultAndTheShellGoesOn) {
  directory.write("dies.qvil", qvil(kBonminAborts));
  directory.write("dies.qvol", R"(<qvol xmlns="urn:quorvane:qv"><optimization>
    <solverOptions numberOfSolverOptions="1"><solverOption name="variable_selection"
      solver="bonmin" type="string" value="nlp-strong-branching"/></solverOptions>
    </optimization></qvol>)");
  const std::string died = "the Bonmin library ended abnormally: aborted";

  // The status is 0 although the library died: the failure is reported in the result document.
  const Outcome outcome = run({"-qvil", "dies.qvil", "-qvol", "dies.qvol", "-solver", "bonmin"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(errorMessageOf(outcome.result()), died);

  // Seven commands give seven answers, so indexes 3 and 5 are the two solves. The second uses
  // another solver on the same instance, and its proper result shows that the shell outlived the
  // abort.
  const std::vector<std::string> answers =
      shell("qvil dies.qvil\nqvol dies.qvol\nsolver bonmin\nsolve\nsolver cbc\nsolve\nquit\n");
  ASSERT_EQ(answers.size(), 7);
  EXPECT_EQ(errorMessageOf(Outcome{0, answers[3]}.result()), died);
  EXPECT_EQ(XmlDocument(Outcome{0, answers[5]}.result()).text("//solution/status/@type"),
            "infeasible");
}

}  // namespace
}  // namespace qv::test
