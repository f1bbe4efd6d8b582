#include "agent/QVSolverAgent.h"

#include <sys/time.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <tuple>

#include "agent/TestServer.h"
#include "result/ErrorResult.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using test::errorOf;
using test::soapAnswer;
using test::TestServer;
using test::twentyMegabytes;
using testing::HasSubstr;

long openDescriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

/// While it lives, a signal comes every 100 microseconds to a thread that does not block it, and
/// interrupts the system call that the thread waits in: a blocking send then returns after a part
/// of its bytes. A thread that must not be interrupted is started within a Blocked.
class Interruptions {
 public:
  Interruptions() {
    struct sigaction interrupting {};
    interrupting.sa_handler = [](int) {};  // Without SA_RESTART.
    sigaction(SIGALRM, &interrupting, &previous_);
    const itimerval often{{0, 100}, {0, 100}};
    setitimer(ITIMER_REAL, &often, nullptr);
  }
  Interruptions(const Interruptions&) = delete;
  Interruptions& operator=(const Interruptions&) = delete;
  ~Interruptions() {
    const Blocked blocked;
    const itimerval never{};
    setitimer(ITIMER_REAL, &never, nullptr);
    const timespec now{};
    sigtimedwait(&blocked.signals, nullptr, &now);  // The last one may be on its way.
    sigaction(SIGALRM, &previous_, nullptr);
  }

  /// Keeps the signal from the thread while it lives.
  struct Blocked {
    Blocked() {
      sigemptyset(&signals);
      sigaddset(&signals, SIGALRM);
      pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    }
    Blocked(const Blocked&) = delete;
    Blocked& operator=(const Blocked&) = delete;
    ~Blocked() { pthread_sigmask(SIG_UNBLOCK, &signals, nullptr); }
    sigset_t signals;
  };

 private:
  struct sigaction previous_ {};
};

TEST(QVSolverAgent, SplitsTheLocation) {
  for (const auto& [location, port, path] : std::vector<std::tuple<std::string, int, std::string>>{
           {"http://host:8080/path/to/service", 8080, "/path/to/service"},
           {"host/path", 80, "/path"},
           {"host:65535", 65535, "/"},
           {"HTTP://host", 80, "/"},
           {"host/via/http://other:1", 80, "/via/http://other:1"},
       }) {
    const QVSolverAgent agent(location);
    EXPECT_EQ(agent.solverAddress(), "host") << location;
    EXPECT_EQ(agent.solverPort(), port) << location;
    EXPECT_EQ(agent.postURI(), path) << location;
  }
}

TEST(QVSolverAgent, AnUnusableLocationFailsTheCall) {
  for (const auto& [location, reason] : std::vector<std::pair<std::string, std::string>>{
           {"host:70000/path", "from 1 to 65535"},
           {"host:0/path", "from 1 to 65535"},
           {"host:80a/path", "from 1 to 65535"},
           {"host/a b", "blanks or control characters"},
           {"host/a\r\nCookie:x", "blanks or control characters"},
           {"https://host/path", "https is not supported"},
       }) {
    QVSolverAgent agent(location);
    EXPECT_THAT(errorOf([&] { agent.getJobID(""); }), HasSubstr(reason)) << location;
    EXPECT_THAT(errorOf([&] { agent.fileUpload("a", "b"); }), HasSubstr(reason)) << location;
  }
}

TEST(QVSolverAgent, CarriesTheDocumentsOfAllSixOperationsIntact) {
  const std::string first = "<a b='&amp;'><![CDATA[x]]></a>";
  const std::string options = "<qvol>\"\xC3\xA9\"</qvol>";
  const std::string answer = "<?xml version=\"1.0\"?><qvrl a='&lt;'>&amp;</qvrl>";
  const TestServer server({soapAnswer("solve", answer), soapAnswer("getJobID", "job&1"),
                           soapAnswer("send", "true"), soapAnswer("kill", "<killed/>"),
                           soapAnswer("retrieve", answer), soapAnswer("knock", "<busy/>")});
  QVSolverAgent agent(server.location());
  EXPECT_EQ(agent.solve(first, options), answer);
  EXPECT_EQ(agent.getJobID(""), "job&1");
  EXPECT_TRUE(agent.send(first, options));
  EXPECT_EQ(agent.kill(options), "<killed/>");
  EXPECT_EQ(agent.retrieve(options), answer);
  EXPECT_EQ(agent.knock(first, options), "<busy/>");

  using Call = std::vector<std::string>;
  std::vector<Call> calls;
  for (const test::Request& request : server.requests()) {
    EXPECT_THAT(request.header, testing::StartsWith("POST /service HTTP/1.0\n"));
    calls.push_back(
        {request.operation(), request.input("qvil"), request.input("qvpl"), request.input("qvol")});
  }
  const std::string none = "(none)";
  EXPECT_EQ(calls, (std::vector<Call>{{"solve", first, none, options},
                                      {"getJobID", none, none, ""},
                                      {"send", first, none, options},
                                      {"kill", none, none, options},
                                      {"retrieve", none, none, options},
                                      {"knock", none, first, options}}));
}

TEST(QVSolverAgent, CarriesTwentyMegabytesEachWay) {
  const std::string text = twentyMegabytes();
  const TestServer server({soapAnswer("solve", text)});
  EXPECT_TRUE(QVSolverAgent(server.location()).solve(text, "") == text);
  EXPECT_TRUE(server.requests().at(0).input("qvil") == text);
}

TEST(QVSolverAgent, SendsAllOfARequestThatSignalsInterrupt) {
  const std::string text = twentyMegabytes();
  std::optional<TestServer> server;
  {
    const Interruptions::Blocked blocked;
    server.emplace(std::vector{soapAnswer("solve", "solved")});
  }
  const Interruptions interruptions;
  EXPECT_EQ(QVSolverAgent(server->location()).solve(text, ""), "solved");
  EXPECT_TRUE(server->requests().at(0).input("qvil") == text);
}

TEST(QVSolverAgent, AFaultStaysAWellFormedErrorResult) {
  const TestServer server({test::soapFault("<a> & <b>")});
  EXPECT_THAT(test::errorMessageOf(QVSolverAgent(server.location()).retrieve("")),
              testing::EndsWith("SOAP error message: <a> & <b>"));
}

TEST(QVSolverAgent, ReadsAnAnswerInCdataSections) {
  const TestServer server(
      {"HTTP/1.1 200 OK\r\n\r\n<retrieveReturn><![CDATA[<qvrl a=\"&amp;\"></qvrl>]]>"
       "</retrieveReturn>"});
  EXPECT_EQ(QVSolverAgent(server.location()).retrieve(""), "<qvrl a=\"&amp;\"></qvrl>");
}

TEST(QVSolverAgent, SendIsFalseUnlessTheServiceSaysTrue) {
  for (const std::string& answer : {soapAnswer("send", "false"), test::soapFault("not true"),
                                    soapAnswer("send", "\n" + errorResult("not true") + "\n"),
                                    std::string("<sendReturn>true"), std::string()}) {
    const TestServer server({answer});
    EXPECT_FALSE(QVSolverAgent(server.location()).send("", "")) << answer;
  }
}

TEST(QVSolverAgent, AFailedExchangeThrowsAndClosesItsSocket) {
  const long descriptors = openDescriptors();
  {
    const TestServer refusing({});
    EXPECT_EQ(errorOf([&] { QVSolverAgent(refusing.location()).kill(""); }),
              "failure connecting with remote socket at address: 127.0.0.1");

    const TestServer impatient({""}, TestServer::Manner::hangsUp);
    EXPECT_EQ(errorOf([&] { QVSolverAgent(impatient.location()).solve(twentyMegabytes(), ""); }),
              "send() sent a different number of bytes than expected");
  }
  EXPECT_EQ(openDescriptors(), descriptors);
}

TEST(QVSolverAgent, UploadsAFileToAServerThatKeepsTheConnectionAlive) {
  const TestServer server({"HTTP/1.1 200 OK\r\n\r\n&lt;"}, TestServer::Manner::keepsAlive);
  std::string answer;
  EXPECT_EQ(test::outputOf(
                [&] { answer = QVSolverAgent(server.location()).fileUpload("a\"\n.txt", "text"); }),
            "Solver address = 127.0.0.1\npostURI = /service\nSEND THE FILE \n");
  EXPECT_EQ(answer, "HTTP/1.1 200 OK\r\n\r\n&lt;");

  const test::Request request = server.requests().at(0);
  EXPECT_EQ(request.body,
            "--AaB03x\r\n"
            "Content-Disposition: form-data; name=\"myfile\"; filename=\"a%22%0A.txt\"\r\n"
            "Content-Type: text/plain\r\n\r\ntext\r\n--AaB03x--\r\n");
  EXPECT_EQ(request.header,
            "POST /service HTTP/1.0\r\nHost: 127.0.0.1\r\n"
            "Content-Type: multipart/form-data; boundary=AaB03x\r\nConnection: keep-alive\r\n"
            "Content-Length: " +
                std::to_string(request.body.size()) + "\r\n\r\n");
}

}  // namespace
}  // namespace qv
