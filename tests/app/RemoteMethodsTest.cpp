/*
 * Drives the service methods of the program against a TestServer that gives its prepared answers
 * in order, and then inspects the requests it recorded. Without an option file, send first asks
 * for a job identifier and puts it into the options it builds; with -qvol the file goes out as it
 * stands and send makes a single request. That decides how many answers a server must be given.
 * Errors of a service come back as error results with status 0, on standard output or in the file
 * named for the answer.
 */
#include <chrono>
#include <csignal>
#include <thread>

#include "agent/TestServer.h"
#include "app/ProgramFixture.h"
#include "common/Settings.h"
#include "common/XmlWriter.h"
#include "result/ErrorResult.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class RemoteMethods : public ProgramFixture {
 protected:
  Outcome call(const TestServer& server, const std::string& method, Arguments arguments = {}) {
    arguments.insert(arguments.end(),
                     {"-serviceLocation", server.location(), "-serviceMethod", method});
    Outcome outcome = run(arguments);
    // 0 is expected also when the service fails or cannot be reached, since the failure is
    // delivered as a result.
    EXPECT_EQ(outcome.status, 0);
    return outcome;
  }
};

/// Each operation that the server was asked for, with the job identifier in its options.
std::vector<std::string> jobsOf(const TestServer& server) {
  std::vector<std::string> jobs;
  for (const Request& request : server.requests()) {
    const std::string options = request.input("qvol");
    const XmlDocument parsed(options);
    // Empty options are let through and come out as (none); text that does not parse is marked
    // instead, so that it shows in the comparison. A send with the jobID 7 gives "send 7".
    const bool readable = options.empty() || parsed.wellFormed();
    jobs.push_back(request.operation() + " " +
                   (readable ? parsed.text("//jobID") : "(ill-formed options)"));
  }
  return jobs;
}

TEST_F(RemoteMethods, SolveSendsALargeInstanceWithTheEmptyOptionDocument) {
  // The characters ]]> would end a CDATA section early, so they show whether the instance survives
  // whatever wraps it; inside a comment they leave the document well formed.
  const std::string instance = file("examples/lp.qvil") + "<!--]]>" + twentyMegabytes() + "-->";
  directory.write("large", instance);
  const TestServer server({soapAnswer("solve", "<qvrl>&amp;</qvrl>")});
  EXPECT_EQ(call(server, "solve", {"-qvil", "large"}).output, "<qvrl>&amp;</qvrl>\n");

  const Request request = server.requests().at(0);
  // Compared with == in EXPECT_TRUE, as EXPECT_EQ would print some twenty megabytes on a
  // difference.
  EXPECT_TRUE(request.input("qvil") == instance);
  EXPECT_EQ(request.input("qvol"),
            R"(<?xml version="1.0" encoding="UTF-8"?> <qvol xmlns=")" +
                std::string(settings::kNamespace) +
                R"(" xmlns:xs="http://www.w3.org/2001/XMLSchema")"
                R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation=")" +
                schemaLocation("QVoL") + R"("></qvol>)");
}

TEST_F(RemoteMethods, MpsAndNlFilesTravelAsQViL) {
  const TestServer server(
      {soapAnswer("solve", ""), soapAnswer("getJobID", "7"), soapAnswer("send", "true")});
  EXPECT_THAT(call(server, "solve", {"-mps", "examples/diet.mps", "printModel"}).output,
              HasSubstr("4*OATS"));
  // For an nl file printModel finds no instance to print and is ignored, but the send goes ahead.
  EXPECT_THAT(call(server, "send", {"-nl", "examples/disc.nl", "printModel"}).output,
              testing::AllOf(testing::StartsWith("no instance defined; print command ignored\n"),
                             testing::EndsWith("Result of send: 1\n")));
  ASSERT_THAT(jobsOf(server), ElementsAre("solve (none)", "getJobID (none)", "send 7"));

  // Request 0 is the solve and request 2 the send; request 1, getJobID, is not looked at. Solving
  // what was sent must give the optimum of the original file, 9 or 25.
  for (const auto& [request, objective] : {std::pair{0, 9}, {2, 25}}) {
    const std::string sent = server.requests()[request].input("qvil");
    EXPECT_TRUE(XmlDocument(sent).wellFormed()) << sent;
    directory.write("sent", sent);
    EXPECT_NEAR(objectiveOf(run({"-qvil", "sent"}).result()), objective, 1e-5);
  }
}

TEST_F(RemoteMethods, AnOptionFileIsSentUnchangedAndAnswersGoToTheirFiles) {
  directory.write("job", "<qvol>as it is</qvol>");
  directory.write("question", "<qvpl>?</qvpl>");
  const Arguments files = {"-qvol",  "job",         "-qvplInput", "question", "-qvrl",
                           "result", "-qvplOutput", "process",    "-browser", makeBrowser()};
  const TestServer server({soapAnswer("getJobID", "7"), soapAnswer("send", "false"),
                           soapAnswer("knock", "<qvpl>busy</qvpl>"),
                           soapAnswer("kill", "<qvpl>killed</qvpl>"),
                           soapAnswer("retrieve", "<qvrl/>")});
  EXPECT_EQ(call(server, "getJobID", files).output, "7\n");
  // With the options taken from a file, send does not ask for an identifier and uses up one
  // answer; false is printed as 0.
  EXPECT_EQ(call(server, "send", files).output, "Result of send: 0\n");
  EXPECT_EQ(call(server, "knock", files).output, "");
  EXPECT_EQ(file("process"), "<qvpl>busy</qvpl>");
  EXPECT_EQ(call(server, "kill", files).output, "");
  EXPECT_EQ(file("process"), "<qvpl>killed</qvpl>");
  // -qvrl is given with each call, but before retrieve nothing has been written to it.
  EXPECT_EQ(file("result"), "(no file)");
  EXPECT_EQ(call(server, "retrieve", files).output, "");
  EXPECT_EQ(file("shown"), "<qvrl/>");

  for (const Request& request : server.requests()) EXPECT_EQ(request.input("qvol"), file("job"));
  EXPECT_EQ(server.requests().at(2).input("qvpl"), file("question"));
}

TEST_F(RemoteMethods, AnAnswerThatItsFileCannotTakeIsPrinted) {
  const TestServer server({soapAnswer("knock", "<qvpl>busy</qvpl>")});
  const Outcome outcome = call(server, "knock", {"-qvplOutput", "no/out"});
  // The answer is not lost with its file: it is printed first, and the error result follows.
  EXPECT_THAT(outcome.output, testing::StartsWith("<qvpl>busy</qvpl>\n"));
  EXPECT_THAT(errorMessageOf(outcome.result()), HasSubstr("opening the file: no/out"));
}

TEST_F(RemoteMethods, TheShellActsOnTheCurrentJob) {
  directory.write("question", "<qvpl/>");
  const TestServer server({soapAnswer("solve", ""), soapAnswer("knock", ""),
                           soapAnswer("getJobID", "first"), soapAnswer("send", "true"),
                           soapAnswer("kill", "<qvpl/>"), soapAnswer("getJobID", "second"),
                           soapFault("full"), soapAnswer("retrieve", ""), soapAnswer("knock", "")});
  const std::vector<std::string> answers =
      shell("serviceLocation " + server.location() +
            "\nqvplInput question\nmps examples/diet.mps\nsolve\nknock\n"
            "qvil examples/lp.qvil\nsend\nkill\ngetJobID\ngetJobID\nretrieve\nknock\n");
  // Until a job identifier arrives, requests carry none. After first has been sent and killed,
  // second becomes current, and the getJobID that gets the fault leaves it so. getJobID itself
  // carries none even while a job is current.
  ASSERT_THAT(jobsOf(server), ElementsAre("solve (none)", "knock (none)", "getJobID (none)",
                                          "send first", "kill first", "getJobID (none)",
                                          "getJobID (none)", "retrieve second", "knock second"));
  EXPECT_EQ(server.requests()[3].input("qvil"), file("examples/lp.qvil"));
  // Answers are counted from 0 like the commands, so 7 is that of kill.
  EXPECT_EQ(answers.at(7), "<qvpl/>\n\n");
}

TEST_F(RemoteMethods, AJobIDGoesBackAsTheServiceGaveIt) {
  directory.write("question", "<qvpl/>");
  // As a parser reads it: a raw CR LF is a line feed.
  for (const auto& [given, job] :
       std::vector<std::pair<std::string, std::string>>{{"a&b<c", "a&b<c"},
                                                        {"x]]>y", "x]]>y"},
                                                        {"&amp;", "&amp;"},
                                                        {"'\"", "'\""},
                                                        {"Zo\xC3\xAB\t&#1;", "Zo\xC3\xAB\t&#1;"},
                                                        {"a\r\nb\r", "a\nb\n"}}) {
    const TestServer server({soapAnswer("getJobID", given), soapAnswer("send", "true"),
                             soapAnswer("kill", ""), soapAnswer("retrieve", ""),
                             soapAnswer("knock", "")});
    shell("serviceLocation " + server.location() +
          "\nqvplInput question\nqvil examples/lp.qvil\ngetJobID\nsend\nkill\nretrieve\nknock\n");
    // The identifier is compared after the options have been parsed. The row &amp; must come back
    // as those five characters: what looks like an entity is data here, not markup. In the last
    // row the carriage returns have become line feeds.
    EXPECT_THAT(jobsOf(server), ElementsAre("getJobID (none)", "send " + job, "kill " + job,
                                            "retrieve " + job, "knock " + job));
  }
}

TEST_F(RemoteMethods, SendStopsWhenItGetsNoJobID) {
  // A service may also answer with an error document of its own, with white space around it.
  for (const std::string& refusal :
       {soapFault("no more jobs"),
        soapAnswer("getJobID", "\n" + errorResult("no more jobs, true") + "\n")}) {
    // The answer true is ready for a send, so only the program's own stop keeps the second request
    // from being made.
    const TestServer server({refusal, soapAnswer("send", "true")});
    EXPECT_EQ(call(server, "send", {"-qvil", "examples/lp.qvil", "-qvrl", "out"}).output, "");
    EXPECT_THAT(errorMessageOf(file("out")), HasSubstr("no more jobs"));
    EXPECT_THAT(jobsOf(server), ElementsAre("getJobID (none)"));
  }
}

TEST_F(RemoteMethods, FaultsAndCutOffAnswersAreErrorResults) {
  for (const std::string method : {"solve", "getJobID", "send", "kill", "retrieve", "knock"}) {
    const std::string whole = soapAnswer(method, "half and half");
    // The second answer ends after the word half, before its closing tags, so it is no XML. Each
    // method takes both answers in turn, one for each call.
    const TestServer server({soapFault("a < b"), whole.substr(0, whole.find(" and"))});
    for (const char* message : {"a < b", "the answer of the service is not XML"}) {
      // With an option file, kill and retrieve do not stop for want of a JobID, and send makes one
      // request; otherwise the answers would not fall one to a call.
      const Outcome outcome = call(server, method, {"-qvol", "examples/ipopt.qvol"});
      EXPECT_THAT(errorMessageOf(outcome.result()), HasSubstr(message)) << method;
    }
  }
}

TEST_F(RemoteMethods, KillAndKnockDeliverAnErrorResultForAnAnswerThatIsNoDocument) {
  for (const std::string method : {"kill", "knock"}) {
    for (const auto& [answer, message] : {std::pair{"", "answered " + method + " with nothing"},
                                          {"done", "with a document that is not XML"}}) {
      const TestServer server({soapAnswer(method, answer)});
      // The error takes the place of the answer in the -qvplOutput file, and nothing goes to
      // standard output.
      EXPECT_EQ(
          call(server, method, {"-qvol", "examples/ipopt.qvol", "-qvplOutput", "process"}).output,
          "");
      EXPECT_THAT(errorMessageOf(file("process")), HasSubstr(message)) << method;
    }
  }
}

TEST_F(RemoteMethods, EveryMethodDeliversAWellFormedErrorResultForABrokenService) {
  const std::pair<std::string, std::string> answers[] = {
      {httpAnswer("200 OK", "<html>this is no XML"), "the answer of the service is not XML"},
      {httpAnswer("404 Not Found", "Not here"), "HTTP status 404 Not Found: Not here"},
      {httpAnswer("500 Internal Server Error", "<p>Broken</p>"),
       "500 Internal Server Error: Broken"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "in chunks is broken"},
  };
  for (const std::string method : {"solve", "getJobID", "send", "kill", "retrieve", "knock"}) {
    for (const auto& [answer, message] : answers) {
      const TestServer server({answer});
      // The message names what the answer held, so the answer ended the wait, not a limit.
      const std::string result = call(server, method, {"-qvol", "examples/ipopt.qvol"}).result();
      EXPECT_TRUE(XmlDocument(result).wellFormed()) << method << ": " << result;
      EXPECT_THAT(errorMessageOf(result), HasSubstr(message)) << method;
    }
  }
}

TEST_F(RemoteMethods, CtrlCEndsAWaitForAServiceThatNeverAnswersWithAnErrorResult) {
  for (const std::string method : {"solve", "knock"}) {
    const TestServer server({""}, TestServer::Manner::neverAnswers);
    const RunningProgram program = start({"-serviceLocation", server.location(), "-serviceMethod",
                                          method, "-qvol", "examples/ipopt.qvol"});
    // Waits at most 1000 times 10 ms, some 10 seconds, for the request to arrive, so that the
    // signal comes while the program is waiting for its answer.
    for (int k = 0; k < 1000 && server.requests().empty(); ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    program.signal(SIGINT);
    const Outcome outcome = program.finish();
    // The status is 0, not -2, as the program outlives the signal and still delivers a result.
    EXPECT_EQ(outcome.status, 0) << method;
    EXPECT_THAT(errorMessageOf(outcome.result()), HasSubstr("interrupted (Ctrl-C)")) << method;
  }
}

TEST_F(RemoteMethods, NeedAServiceThatAnswers) {
  const TestServer refusing({});
  const std::string browser = makeBrowser();
  for (const std::string method : {"send", "getJobID", "kill", "retrieve", "knock"}) {
    EXPECT_EQ(errorMessageOf(run({"-serviceMethod", method}).result()),
              "please specify service location (url)");
    call(refusing, method, {"-qvrl", method, "-browser", browser});
    // kill and retrieve need a JobID and, with no option file to hold one, give up before they
    // connect; the other methods get as far as the connection and fail there.
    EXPECT_EQ(errorMessageOf(file(method)),
              method == "kill" || method == "retrieve"
                  ? "there is no JobID"
                  : "failure connecting with remote socket at address: 127.0.0.1");
  }
  // The browser was named in each call above, yet none of these error results is shown.
  EXPECT_EQ(file("shown"), "(no file)");
}

TEST_F(RemoteMethods, AFailedConversionIsPrintedAndDelivered) {
  const TestServer refusing({});
  directory.write("bad.mps", "garbage\n");
  for (const auto& [option, message] :
       {std::pair{"-dat",
                  "trying to convert Gams control file to qvil without GAMSUTILS configured"},
        {"-mps", "bad.mps"}}) {
    // The conversion fails before the service is needed, or the message would be that of a refused
    // connection.
    EXPECT_THAT(call(refusing, "solve", {option, "bad.mps", "-qvrl", "out"}).output,
                HasSubstr(message));
    EXPECT_THAT(errorMessageOf(file("out")), HasSubstr(message));
  }
}

}  // namespace
}  // namespace qv::test
