#include "agent/QVSolverAgent.h"

#include <sys/time.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <thread>
#include <tuple>

#include "agent/TestServer.h"
#include "common/Interruption.h"
#include "result/ErrorResult.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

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

TEST(QVSolverAgent, SplitsTheLocationAsAnUriIsRead) {
  using Split = std::tuple<std::string, std::string, int, std::string>;
  for (const auto& [location, host, port, path] : std::vector<Split>{
           {"http://host:8080/path/to/service", "host", 8080, "/path/to/service"},
           {"host/path", "host", 80, "/path"},
           {"host:65535", "host", 65535, "/"},
           {"HTTP://host", "host", 80, "/"},
           {"host/via/http://other:1", "host", 80, "/via/http://other:1"},
           {"http://host:8080?x=1", "host", 8080, "/?x=1"},
           {"host/solver?job=7&x=a:b", "host", 80, "/solver?job=7&x=a:b"},
           {"host/solver#part", "host", 80, "/solver"},
           {"host:9000/a?b#c/d", "host", 9000, "/a?b"},
           {"host#part", "host", 80, "/"},
           {"http://[::1]:8080/solver", "[::1]", 8080, "/solver"},
           {"[2001:db8::7]", "[2001:db8::7]", 80, "/"},
       }) {
    const QVSolverAgent agent(location);
    EXPECT_EQ(agent.solverAddress(), host) << location;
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
           {"http://u@host:80/", "must not have a user part"},
           {"http://ann:secret@host/", "must not have a user part (a name before \"@\")"},
           {"http://[::1/solver", "must be closed by \"]\""},
           {"http://[::1]8080/solver", "must follow its host after a \":\""},
           {"http:///solver", "names no host"},
           {"http://:80/solver", "names no host"},
           {"http://[zz]:80/solver", "the service location's host [zz] is no IPv6 address"},
       }) {
    QVSolverAgent agent(location);
    EXPECT_THAT(errorOf([&] { agent.getJobID(""); }),
                testing::AllOf(HasSubstr(reason), testing::Not(HasSubstr("secret"))))
        << location;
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
    EXPECT_THAT(request.header, testing::StartsWith("POST /service HTTP/1.0\r\n"));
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

TEST(QVSolverAgent, CarriesAnyTextSoThatAParserReadsIt) {
  // As files hold them: the bytes go into the request as they stand.
  const auto qvil = [](const std::string& text) {
    return "<qvil><name>" + text + "</name></qvil>";
  };
  std::vector<std::pair<std::string, std::string>> cases = test::kUnwritableTexts;
  for (const std::string& text : test::kHostileTexts) cases.emplace_back(text, text);
  for (const auto& [text, read] : cases) {
    const TestServer server({soapAnswer("solve", "<qvrl/>")});
    QVSolverAgent(server.location()).solve(qvil(text), text);
    const test::Request request = server.requests().at(0);
    EXPECT_EQ(request.input("qvil"), qvil(read));
    EXPECT_EQ(request.input("qvol"), read);
  }
}

TEST(QVSolverAgent, CarriesTwentyMegabytesEachWay) {
  const std::string text = twentyMegabytes();
  const TestServer server({soapAnswer("solve", text)});
  EXPECT_TRUE(QVSolverAgent(server.location()).solve(text, "") == text);
  EXPECT_TRUE(server.requests().at(0).input("qvil") == text);

  // In many chunks, on a connection that stays open.
  const TestServer chunked({test::inChunks(soapAnswer("retrieve", text), 64)},
                           TestServer::Manner::keepsAlive);
  EXPECT_TRUE(QVSolverAgent(chunked.location()).retrieve("") == text);
}

TEST(QVSolverAgent, SendsAllOfARequestThatSignalsInterrupt) {
  const std::string text = twentyMegabytes();
  std::optional<TestServer> server;
  {
    const Interruptions::Blocked blocked;
    server.emplace(std::vector{soapAnswer("solve", "<qvrl>solved</qvrl>")});
  }
  const Interruptions interruptions;
  EXPECT_EQ(QVSolverAgent(server->location()).solve(text, ""), "<qvrl>solved</qvrl>");
  EXPECT_TRUE(server->requests().at(0).input("qvil") == text);
}

TEST(QVSolverAgent, AFaultStaysAWellFormedErrorResult) {
  const TestServer server({test::soapFault("<a> & <b>")});
  EXPECT_THAT(test::errorMessageOf(QVSolverAgent(server.location()).retrieve("")),
              testing::EndsWith("SOAP error message: <a> & <b>"));
}

TEST(QVSolverAgent, ReadsAnAnswerInCdataSections) {
  const TestServer server(
      {"HTTP/1.1 200 OK\r\n\r\n<retrieveReturn><![CDATA[<qvrl a=\"&amp;\">]]>\r\n"
       "<![CDATA[</qvrl>]]></retrieveReturn>"});
  EXPECT_EQ(QVSolverAgent(server.location()).retrieve(""), "<qvrl a=\"&amp;\">\n</qvrl>");
}

TEST(QVSolverAgent, SendTakesTheValuesOfABooleanAndReportsAnyOtherAnswer) {
  const std::pair<std::string, std::string> cases[] = {
      {soapAnswer("send", "true"), "true"},
      {soapAnswer("send", " 1\n"), "true"},
      {soapAnswer("send", "false"), "false"},
      {soapAnswer("send", "0"), "false"},
      {soapAnswer("send", "untrue"), "none of true, false, 1 and 0"},
      {soapAnswer("send", "TRUE"), "none of true, false, 1 and 0"},
      {test::soapFault("not true"), "SOAP error message: not true"},
      {soapAnswer("send", "\n" + errorResult("not true") + "\n"), "<message>not true</message>"},
      {"", "we had a problem contacting the server"},
  };
  for (const auto& [answer, outcome] : cases) {
    const TestServer server({answer});
    std::string result;
    const std::string error =
        errorOf([&] { result = QVSolverAgent(server.location()).send("", "") ? "true" : "false"; });
    EXPECT_THAT(result.empty() ? error : result, HasSubstr(outcome)) << answer;
  }
}

std::string inElement(const std::string& name, const std::string& content) {
  std::string xml = "<";
  xml.append(name).append(">").append(content).append("</").append(name).append(">");
  return xml;
}

/// What a call of the operation gives: its answer, or "error: " and the message of the error result
/// that it returns or throws.
std::string outcomeOf(QVSolverAgent& agent, const std::string& operation) {
  std::string answer;
  const std::string thrown = errorOf([&] {
    if (operation == "solve") answer = agent.solve("<qvil/>", "");
    if (operation == "getJobID") answer = agent.getJobID("");
    if (operation == "send") answer = agent.send("<qvil/>", "") ? "true" : "false";
    if (operation == "kill") answer = agent.kill("");
    if (operation == "retrieve") answer = agent.retrieve("");
    if (operation == "knock") answer = agent.knock("<qvpl/>", "");
  });
  if (thrown != "(no error)") answer = errorResult(thrown);
  const std::string message = test::errorMessageOf(answer);
  return message == "(no error result)" ? answer : "error: " + message;
}

/// Each operation with an answer that it takes.
const std::pair<std::string, std::string> kOperations[] = {{"solve", "<qvrl>solved</qvrl>"},
                                                           {"getJobID", "job"},
                                                           {"send", "true"},
                                                           {"kill", "<qvpl>killed</qvpl>"},
                                                           {"retrieve", "<qvrl>x</qvrl>"},
                                                           {"knock", "<qvpl/>"}};

TEST(QVSolverAgent, EveryOperationGivesItsAnswerOrAClearErrorForAnyAnswerOfAService) {
  using Manner = TestServer::Manner;
  for (const auto& [operation, value] : kOperations) {
    const std::string answer = test::soapReturn(operation, value);
    const std::string element = operation + "Return";
    const std::string fake = inElement(element, "fake");
    const struct {
      std::string answer;
      Manner manner;
      std::string outcome;  ///< The answer, or a part of the error message.
    } cases[] = {
        {test::httpAnswer(
             "200 OK", test::envelope(std::string("<!-- ").append(fake).append(" -->") + answer)),
         Manner::normal, value},
        {test::httpAnswer("200 OK",
                          std::string("<s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/"
                                      "envelope/'><s:Header>")
                              .append(fake)
                              .append("</s:Header><s:Body>")
                              .append(answer)
                              .append("</s:Body></s:Envelope>")),
         Manner::normal, value},
        {test::withContentLength(soapAnswer(operation, value)), Manner::keepsAlive, value},
        {test::inChunks(soapAnswer(operation, value)), Manner::keepsAlive, value},
        {test::httpAnswer("100 Continue", "") + test::inChunks(soapAnswer(operation, value)),
         Manner::normal, value},
        {test::httpAnswer("200 OK", "\n <?xml version='1.0'?>\n" + test::envelope(answer)),
         Manner::normal, value},
        {test::httpAnswer("200 OK", "this is no XML"), Manner::normal, "is not XML"},
        {test::httpAnswer("200 OK", test::envelope(inElement(element, "&undefined;"))),
         Manner::normal, "is not XML"},
        {test::httpAnswer("404 Not Found", "Not here"), Manner::normal, "404 Not Found: Not here"},
        {test::httpAnswer("302 Found\r\nLocation: http://elsewhere/", ""), Manner::normal,
         "302 Found"},
        {test::httpAnswer("500 Internal Server Error", "<html><p>Broken</p></html>"),
         Manner::normal, "500 Internal Server Error: Broken"},
        {test::soapFault("busy"), Manner::normal, "SOAP error message: busy"},
        {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n\x1F\x8B\x08", Manner::normal,
         "the content coding gzip, which this client does not read"},
        {test::httpAnswer("200 OK", test::envelope("<other/>")), Manner::normal,
         "holds no " + element + " element"},
        {"", Manner::neverAnswers, "sent nothing for 300 milliseconds"},
    };
    for (const auto& c : cases) {
      const TestServer server({c.answer}, c.manner);
      QVSolverAgent agent(server.location(), std::chrono::milliseconds(300));
      // The outcome names what the answer held, so the answer ended the wait, not the limit.
      const std::string outcome = outcomeOf(agent, operation);
      if (c.outcome == value) {
        EXPECT_EQ(outcome, value) << c.answer;
      } else {
        EXPECT_THAT(outcome, testing::StartsWith("error: ")) << c.answer;
        EXPECT_THAT(outcome, HasSubstr(c.outcome)) << c.answer;
      }
    }
  }
}

TEST(QVSolverAgent, ReadsAnAnswerThatNestsAsDeepAsItIsLong) {
  std::string open;
  std::string close;
  for (int level = 0; level < 200'000; ++level) {
    open += "<a>";
    close += "</a>";
  }
  const auto deep = [&](const std::string& content) {
    return std::string(open).append(content).append(close);
  };
  // Names in namespaces declared far above them, which a tree that looks for the declaration of
  // each climbs to.
  std::string prefixedOpen;
  std::string prefixedClose;
  for (int level = 0; level < 200'000; ++level) {
    prefixedOpen += "<q:b p:x='1'><p:a/>";
    prefixedClose += "</q:b>";
  }
  for (const auto& [operation, value] : kOperations) {
    const std::pair<std::string, std::string> cases[] = {
        {test::envelope(deep(test::soapReturn(operation, value))), value},
        {test::envelope(std::string("<w xmlns:p='urn:p' xmlns:q='urn:q'>")
                            .append(prefixedOpen)
                            .append(test::soapReturn(operation, value))
                            .append(prefixedClose)
                            .append("</w>")),
         value},
        {test::envelope(deep("")),
         "error: the answer of the service holds no " + operation + "Return element"},
        {test::envelope("<s:Fault>" + deep("<faultstring>busy</faultstring>") + "</s:Fault>"),
         "error: There was a communication problem with server, SOAP error message: busy"},
    };
    for (const auto& [body, outcome] : cases) {
      const TestServer server({test::httpAnswer("200 OK", body)});
      QVSolverAgent agent(server.location());
      EXPECT_EQ(outcomeOf(agent, operation), outcome) << operation;
    }
  }
}

TEST(QVSolverAgent, RefusesAnAnswerOfMoreNodesThanItHolds) {
  // Each takes a node of the tree; so does the text between two CDATA sections.
  for (const std::string node : {"<a/>", "<!---->", "<?a?>", "a<![CDATA[]]>"}) {
    std::string nodes;
    nodes.reserve(node.size() * (WSUtil::kMostAnswerNodes + 1));
    for (std::size_t k = 0; k <= WSUtil::kMostAnswerNodes; ++k) nodes += node;
    const TestServer server({test::httpAnswer("200 OK", test::envelope(nodes))});
    QVSolverAgent agent(server.location());
    EXPECT_THAT(
        outcomeOf(agent, "solve"),
        HasSubstr("is not XML (it has more than " + std::to_string(WSUtil::kMostAnswerNodes) +
                  " elements, comments, instructions and CDATA sections)"))
        << node;
  }
}

TEST(QVSolverAgent, AnOperationThatReturnsADocumentRefusesAnswersThatAreNone) {
  const std::string large = "<qvrl>" + std::string(1 << 20, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"", "with nothing"},  {" \r\n", "with nothing"}, {"busy", "not XML"},
      {"<qvpl>", "not XML"}, {large, "): <qvrl>xxxx"},
  };
  for (const std::string operation : {"solve", "kill", "retrieve", "knock"}) {
    for (const auto& [text, message] : cases) {
      const TestServer server({soapAnswer(operation, text)});
      QVSolverAgent agent(server.location());
      const std::string outcome = outcomeOf(agent, operation);
      EXPECT_THAT(outcome, testing::StartsWith("error: the service answered " + operation))
          << text.substr(0, 100);
      EXPECT_THAT(outcome, HasSubstr(message)) << operation;
      // A short excerpt of what is not XML, not all of it.
      EXPECT_LT(outcome.size(), 1000U) << operation;
    }
  }
}

TEST(QVSolverAgent, RefusesAnAnswerLargerThanItHolds) {
  const std::string announced =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(WSUtil::kLargestAnswer + 1) +
      "\r\n\r\n<";
  const TestServer server({announced}, TestServer::Manner::keepsAlive);
  EXPECT_EQ(errorOf([&] { QVSolverAgent(server.location()).retrieve(""); }),
            "the service's answer announces more than 1024 MB, the most that this client takes");

  // Without an end, whole or in chunks, up to a smaller bound.
  constexpr std::size_t kBound = 1 << 20;
  const std::string block(1 << 16, 'x');
  const std::string request =
      WSUtil::createSOAPMessage("127.0.0.1", "/", "solve", {}, {}, "QVSolverService#solve");
  for (const std::string& answer :
       {test::httpAnswer("200 OK", block),
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000\r\n" + block + "\r\n"}) {
    const TestServer endless({answer}, TestServer::Manner::neverEnds);
    EXPECT_EQ(errorOf([&] {
                WSUtil::sendSOAPMessage(request, "127.0.0.1", endless.port(),
                                        std::chrono::seconds(10), AfterRequest::keepOpen, kBound);
              }),
              "the service's answer runs to more than 1 MB, the most that this client takes");
  }

  // Nothing but interim answers, while the request is still going out.
  const TestServer continuing({""}, TestServer::Manner::continuesForever);
  const std::string large =
      WSUtil::createSOAPMessage("127.0.0.1", "/", "solve", std::vector{twentyMegabytes()},
                                std::vector<std::string>{"qvil"}, "QVSolverService#solve");
  EXPECT_EQ(errorOf([&] {
              WSUtil::sendSOAPMessage(large, "127.0.0.1", continuing.port(),
                                      std::chrono::seconds(10), AfterRequest::keepOpen, kBound);
            }),
            "the service's answer runs to more than 1 MB, the most that this client takes");
}

TEST(QVSolverAgent, ReportsWhatAServiceSaidBeforeItTookTheWholeRequest) {
  // The long refusal gets through only if the client reads while it sends.
  std::string long_;
  long_.resize(30'000'000, 'x');
  using Manner = TestServer::Manner;
  const struct {
    std::string text;
    Manner manner;
    std::string quoted;
  } refusals[] = {
      {"at most 1 MB", Manner::answersEarly, "at most 1 MB"},
      {"at most 1 MB", Manner::answersEarlyAndLingers, "at most 1 MB"},
      {long_, Manner::answersEarlyAndLingers,
       long_.substr(0, 200) + " ... (30000000 bytes in all)"},
  };
  for (const auto& [text, manner, quoted] : refusals) {
    const std::string refusal =
        test::withContentLength(test::httpAnswer("413 Payload Too Large", "<p>" + text + "</p>"));
    for (int round = 0; round < 3; ++round) {
      const TestServer server({refusal}, manner);
      QVSolverAgent agent(server.location(), std::chrono::seconds(2));
      EXPECT_EQ(test::errorMessageOf(agent.solve(twentyMegabytes(), "")),
                "the service answered with the HTTP status 413 Payload Too Large: " + quoted);
    }
  }
}

TEST(QVSolverAgent, ADocumentIsReturnedAsAParserReadsIt) {
  const std::pair<std::string, std::string> cases[] = {
      {test::soapReturn("retrieve", "\r\n <?xml version='1.0'?><qvrl>a\r\nb</qvrl>"),
       "<?xml version='1.0'?><qvrl>a\nb</qvrl>"},
      {"<retrieveReturn><qvrl a='1'><b>&amp;</b></qvrl></retrieveReturn>",
       R"(<qvrl xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" a="1"><b>&amp;</b></qvrl>)"},
      {"<retrieveReturn xsi:nil='true' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'/>",
       "error: the service answered retrieve with nothing"},
      {test::soapReturn("retrieve", "<qvrl>"),
       "error: the service answered retrieve with a "
       "document that is not XML"},
      {test::soapReturn("retrieve", "<qvrl>&nbsp;</qvrl>"), "&nbsp;"},
  };
  for (const auto& [content, outcome] : cases) {
    const TestServer server({test::httpAnswer("200 OK", test::envelope(content))});
    QVSolverAgent agent(server.location());
    EXPECT_THAT(outcomeOf(agent, "retrieve"), HasSubstr(outcome)) << content;
  }
}

TEST(QVSolverAgent, CtrlCEndsTheWaitForAnAnswer) {
  const pthread_t caller = pthread_self();
  const TestServer server({""}, TestServer::Manner::neverAnswers);
  std::thread interrupter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pthread_kill(caller, SIGINT);
  });
  QVSolverAgent agent(server.location());
  EXPECT_THAT(errorOf([&] { agent.solve("", ""); }), HasSubstr("interrupted (Ctrl-C)"));
  interrupter.join();
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// The program notes Ctrl-C while it works on a command; one that came just before the remote call
// ends it at its first wait, rather than being lost.
TEST(QVSolverAgent, ACtrlCNotedBeforeTheExchangeEndsIt) {
  const TestServer server({""}, TestServer::Manner::neverAnswers);
  const Interruptible program;
  std::raise(SIGINT);
  QVSolverAgent agent(server.location());
  EXPECT_THAT(errorOf([&] { agent.knock("", ""); }), HasSubstr("interrupted (Ctrl-C)"));
  EXPECT_FALSE(takeInterruption());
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

TEST(QVSolverAgent, ConnectsToABracketedIpv6Address) {
  const TestServer server({soapAnswer("solve", "<qvrl>solved</qvrl>")}, TestServer::Manner::normal,
                          TestServer::Family::ipv6);
  EXPECT_EQ(QVSolverAgent(server.location()).solve("<qvil/>", ""), "<qvrl>solved</qvrl>");
  EXPECT_THAT(server.requests().at(0).header, HasSubstr("\r\nHost: [::1]\r\n"));
}

// A server may send "100 Continue" though the client asked for none; it still waits for the rest of
// the request.
TEST(QVSolverAgent, KeepsSendingPastAnInterimAnswer) {
  const std::string text = twentyMegabytes();
  const TestServer server({soapAnswer("solve", "<qvrl>solved</qvrl>")},
                          TestServer::Manner::continuesFirst);
  QVSolverAgent agent(server.location(), std::chrono::seconds(5));
  EXPECT_EQ(outcomeOf(agent, "solve"), "<qvrl>solved</qvrl>");
  // outcomeOf sends a small instance; a large one is still being sent when the 100 comes.
  const TestServer large({soapAnswer("solve", "<qvrl>solved</qvrl>")},
                         TestServer::Manner::continuesFirst);
  EXPECT_EQ(test::errorMessageOf(
                QVSolverAgent(large.location(), std::chrono::seconds(5)).solve(text, "")),
            "(no error result)");
  EXPECT_TRUE(large.requests().at(0).input("qvil") == text);
}

/// An answer whose Body returns the text to the operation as markup, not escaped.
std::string markupAnswer(const std::string& operation, const std::string& markup) {
  return test::httpAnswer("200 OK", test::envelope(inElement(operation + "Return", markup)));
}

/// Entities within entities, nine levels deep: a billion characters from under a kilobyte.
std::string entityBomb(const std::string& root) {
  std::string declaration = "<!DOCTYPE " + root + " [<!ENTITY e0 'aaaaaaaaaa'>";
  for (int level = 1; level < 10; ++level) {
    declaration += "<!ENTITY e" + std::to_string(level) + " '";
    for (int k = 0; k < 10; ++k) declaration += "&e" + std::to_string(level - 1) + ";";
    declaration += "'>";
  }
  return declaration + "]>";
}

TEST(QVSolverAgent, RefusesADocumentTypeDeclarationBeforeItsDeclarationsAreRead) {
  const std::string bomb = entityBomb("s:Envelope");
  // A parser that read the internal subset would report what is broken in it.
  const std::string broken = "<!DOCTYPE s:Envelope [<!ENTITY e 'x'> broken ]>";
  for (const std::string& declaration : {bomb, broken}) {
    const std::string envelope =
        test::envelope(test::soapReturn("retrieve", "<qvrl/>") + "<a b='&e9;'/>");
    const std::string inner = std::string(declaration).append("<qvrl a='&e9;'>&e9;</qvrl>");
    for (const std::string& answer :
         {test::httpAnswer("200 OK", declaration + envelope), soapAnswer("retrieve", inner)}) {
      const TestServer server({answer});
      QVSolverAgent agent(server.location());
      EXPECT_THAT(outcomeOf(agent, "retrieve"),
                  testing::AllOf(testing::StartsWith("error: "),
                                 HasSubstr("(it has a document type declaration)")))
          << answer.substr(0, 300);
    }
  }
}

/// An element with the attributes a0, a1, ... (or as many namespace declarations), each of one
/// letter.
std::string withAttributes(std::string_view name, std::size_t count,
                           std::string_view attribute = "a") {
  std::string element = "<" + std::string(name);
  for (std::size_t k = 0; k < count; ++k) {
    element.append(" ").append(attribute).append(std::to_string(k)).append("='x'");
  }
  return element + "/>";
}

TEST(QVSolverAgent, BoundsTheAttributesOfAnElementBeforeTheParserCountsThem) {
  const std::size_t most = WSUtil::kMostAttributes;
  const std::string tooMany =
      "error: the service answered retrieve with a document that is not XML "
      "(an element of it has more than " +
      std::to_string(most) + " attributes)";
  const std::string answerTooMany =
      "error: the answer of the service is not XML (an element of it "
      "has more than " +
      std::to_string(most) + " attributes)";
  const std::pair<std::string, std::string> cases[] = {
      {soapAnswer("retrieve", withAttributes("qvrl", most)), withAttributes("qvrl", most)},
      {soapAnswer("retrieve", withAttributes("qvrl", most + 1)), tooMany},
      {soapAnswer("retrieve", withAttributes("qvrl", 100'000)), tooMany},
      {soapAnswer("retrieve", withAttributes("qvrl", most + 1, "xmlns:p")), tooMany},
      {markupAnswer("retrieve", withAttributes("qvrl", most + 1)), answerTooMany},
      {markupAnswer("retrieve", withAttributes("qvrl", 100'000)), answerTooMany},
  };
  for (const auto& [answer, outcome] : cases) {
    const TestServer server({answer});
    QVSolverAgent agent(server.location());
    EXPECT_THAT(outcomeOf(agent, "retrieve"), testing::StartsWith(outcome.substr(0, 600)))
        << answer.substr(0, 300);
  }

  // Few in each element, but more in all than the tree of an answer takes.
  std::string elements;
  const std::string element = withAttributes("e", most);
  for (std::size_t k = 0; k <= WSUtil::kMostAnswerAttributes / most; ++k) elements += element;
  const TestServer server({markupAnswer("retrieve", "<qvrl>" + elements + "</qvrl>")});
  QVSolverAgent agent(server.location());
  EXPECT_THAT(outcomeOf(agent, "retrieve"),
              testing::StartsWith("error: the answer of the service is not XML (it has more than " +
                                  std::to_string(WSUtil::kMostAnswerAttributes) + " attributes)"));
}

/// Elements nested `depth` deep in the root, each declaring a namespace of its own.
std::string declaringNested(std::size_t depth) {
  std::string open;
  std::string close;
  for (std::size_t k = 0; k < depth; ++k) {
    open += "<q:e xmlns:p" + std::to_string(k) + "='urn:p'>";
    close += "</q:e>";
  }
  return "<q:qvrl xmlns:q='urn:q'>" + open + close + "</q:qvrl>";
}

// A parser looks for the namespace of each prefix through all the declarations in scope.
TEST(QVSolverAgent, BoundsTheNamespaceDeclarationsInScope) {
  const std::size_t most = WSUtil::kMostNamespacesInScope;
  const std::string tooMany =
      "more than " + std::to_string(most) + " namespace declarations in scope at once)";
  const std::pair<std::string, std::string> cases[] = {
      {soapAnswer("retrieve", declaringNested(most - 1)), declaringNested(most - 1)},
      {soapAnswer("retrieve", declaringNested(most)),
       "error: the service answered retrieve with a document that is not XML (it has " + tooMany},
      {soapAnswer("retrieve", declaringNested(100'000)), tooMany},
      {markupAnswer("retrieve", declaringNested(100'000)),
       "error: the answer of the service is not XML (it has " + tooMany},
  };
  for (const auto& [answer, outcome] : cases) {
    const TestServer server({answer});
    QVSolverAgent agent(server.location());
    EXPECT_THAT(outcomeOf(agent, "retrieve"), HasSubstr(outcome)) << answer.substr(0, 300);
  }
}

// Its tree is not built, but the parser's stacks grow with its depth.
TEST(QVSolverAgent, BoundsTheDepthOfADocumentInAnAnswer) {
  const auto nested = [](std::size_t depth) {
    std::string document;
    document.reserve(7 * depth);
    for (std::size_t k = 0; k < depth; ++k) document += "<a>";
    for (std::size_t k = 0; k < depth; ++k) document += "</a>";
    return document;
  };
  const std::size_t deepest = WSUtil::kDeepestDocument;
  const std::string deepEnough = nested(deepest);
  const TestServer server(
      {soapAnswer("retrieve", deepEnough), soapAnswer("retrieve", nested(deepest + 1))});
  QVSolverAgent agent(server.location());
  EXPECT_TRUE(agent.retrieve("") == deepEnough);
  EXPECT_THAT(test::errorMessageOf(agent.retrieve("")),
              testing::StartsWith("the service answered retrieve with a document that is not XML "
                                  "(its elements nest more than " +
                                  std::to_string(deepest) + " deep): <a><a>"));
}

TEST(QVSolverAgent, PassesOnAResultThatComesForAValueOnlyIfItIsADocument) {
  const std::string served = errorResult("the job queue is full");
  for (const std::string operation : {"getJobID", "send"}) {
    const std::pair<std::string, std::string> cases[] = {
        {"<qvrl><general></qvrl>", "error: the service answered " + operation +
                                       " with a document that is not XML (Premature end of data"},
        {"<qvrl><general></qvrl>", "): <qvrl><general></qvrl>"},
        {"<qvrl><q:general/></qvrl>", "Namespace prefix q on general is not defined"},
        {served, "error: the job queue is full"},
    };
    for (const auto& [text, outcome] : cases) {
      const TestServer server({soapAnswer(operation, text)});
      QVSolverAgent agent(server.location());
      EXPECT_THAT(outcomeOf(agent, operation), HasSubstr(outcome)) << operation << text;
    }
  }
}

TEST(QVSolverAgent, RefusesADocumentThatUsesAPrefixItDoesNotDeclare) {
  const std::string undeclared = "Namespace prefix q on qvrl is not defined";
  const std::pair<std::string, std::string> cases[] = {
      {soapAnswer("retrieve", "<q:qvrl/>"),
       "error: the service answered retrieve with a document that is not XML (" + undeclared},
      {soapAnswer("retrieve", "<qvrl><a q:b='1'/></qvrl>"),
       "error: the service answered retrieve with a document that is not XML (Namespace prefix q "
       "for b on a is not defined"},
      {markupAnswer("retrieve", "<q:qvrl/>"),
       "error: the answer of the service is not XML (" + undeclared},
      {soapAnswer("retrieve", "<q:qvrl xmlns:q='urn:q'/>"), "<q:qvrl xmlns:q='urn:q'/>"},
  };
  for (const auto& [answer, outcome] : cases) {
    const TestServer server({answer});
    QVSolverAgent agent(server.location());
    EXPECT_THAT(outcomeOf(agent, "retrieve"), testing::StartsWith(outcome));
  }
}

TEST(QVSolverAgent, CarriesTheNamespacesInScopeOntoADocumentSentAsMarkup) {
  const std::string answer =
      "HTTP/1.1 200 OK\r\n\r\n"
      "<s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/envelope/' xmlns:q='urn:outer'"
      " xmlns:r='urn:r' xmlns:t='urn:t'><s:Body xmlns='urn:default' xmlns:q='urn:q'>"
      "<retrieveReturn><q:qvrl xmlns:r='urn:own' r:a='1' t:b='2'><general/></q:qvrl>"
      "</retrieveReturn></s:Body></s:Envelope>";
  const TestServer server({answer});
  const std::string result = QVSolverAgent(server.location()).retrieve("");
  ASSERT_EQ(WSUtil::xmlFault(result), "") << result;
  // The root names, as it stood, the namespaces that it and its parts are in: the innermost
  // declaration of each prefix, its own first.
  for (const std::string declaration :
       {"xmlns:q=\"urn:q\"", "xmlns=\"urn:default\"", "xmlns:r=\"urn:own\"", "xmlns:t=\"urn:t\""}) {
    EXPECT_THAT(result, HasSubstr(declaration));
  }
  for (const std::string shadowed : {"urn:outer", "urn:r\""}) {
    EXPECT_THAT(result, testing::Not(HasSubstr(shadowed)));
  }
}

/// "café" and its "é" in ISO-8859-1.
const std::string kCafe = "caf\xC3\xA9";
const std::string kLatinCafe = "caf\xE9";

TEST(QVSolverAgent, WritesADocumentUnderADeclarationOfTheEncodingItIsIn) {
  // Escaped in the envelope, the document's characters are decoded with it, into UTF-8.
  const std::pair<std::string, std::string> cases[] = {
      {"<?xml version='1.0' encoding='ISO-8859-1'?>", "<?xml version='1.0' encoding='UTF-8'?>"},
      {R"(<?xml version="1.0" encoding = "UTF-16" standalone='yes'?>)",
       R"(<?xml version="1.0" encoding = "UTF-8" standalone='yes'?>)"},
      {"<?xml version='1.0' encoding='utf-8'?>", "<?xml version='1.0' encoding='utf-8'?>"},
      {"<?xml version='1.0'?>", "<?xml version='1.0'?>"},
  };
  const std::string document = "<qvrl>" + kCafe + "</qvrl>";
  for (const auto& [declaration, written] : cases) {
    const TestServer server({soapAnswer("retrieve", declaration + document)});
    const std::string result = QVSolverAgent(server.location()).retrieve("");
    EXPECT_EQ(result, written + document);
    EXPECT_EQ(test::XmlDocument(result).text("/qvrl"), kCafe) << result;
  }
}

/// The text of ASCII and two-byte UTF-8 characters in UTF-16, little- or big-endian.
std::string inUtf16(std::string_view utf8, bool bigEndian) {
  std::string text;
  for (std::size_t k = 0; k < utf8.size(); ++k) {
    auto c = static_cast<unsigned char>(utf8[k]);
    char16_t unit = c;
    if (c >= 0xC0) unit = static_cast<char16_t>(((c & 0x1F) << 6) | (utf8[++k] & 0x3F));
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    text += bigEndian ? high : low;
    text += bigEndian ? low : high;
  }
  return text;
}
std::string utf16le(std::string_view utf8) { return inUtf16(utf8, false); }
std::string utf16be(std::string_view utf8) { return inUtf16(utf8, true); }

TEST(QVSolverAgent, ReadsAnAnswerInTheCharsetOfItsContentTypeWhereItDeclaresNone) {
  const auto answer = [](const std::string& contentType, const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\n\r\n" + body;
  };
  const std::string latin =
      test::envelope("<retrieveReturn>&lt;qvrl>" + kLatinCafe + "&lt;/qvrl></retrieveReturn>");
  const std::string utf8 =
      test::envelope("<retrieveReturn>&lt;qvrl>" + kCafe + "&lt;/qvrl></retrieveReturn>");
  const std::string read = "<qvrl>" + kCafe + "</qvrl>";
  const std::pair<std::string, std::string> cases[] = {
      {answer("text/xml; charset=ISO-8859-1", latin), read},
      {answer("text/xml;charset=\"iso-8859-1\"", "<?xml version='1.0'?>" + latin), read},
      {answer("text/xml; charset=ISO-8859-1", "<?xml version='1.0' encoding='UTF-8'?>" + utf8),
       read},
      {answer("text/xml", utf8), read},
      {answer("text/xml; charset=UTF-8", latin),
       "error: the answer of the service is not XML (Input is not proper UTF-8"},
      {answer("text/xml; charset=x-unknown", utf8),
       "error: the answer of the service is not XML (its encoding x-unknown is unknown)"},
      {answer("text/xml", "<?xml version='1.0' encoding='x-unknown'?>" + utf8),
       "error: the answer of the service is not XML (its encoding x-unknown is unknown)"},
      // In two bytes a character, with or without a byte order mark, the markup is counted as the
      // parser reads it.
      {answer("text/xml", "\xFF\xFE" + utf16le(utf8)), read},
      {answer("text/xml", utf16be("<?xml version='1.0' encoding='UTF-16'?>" + utf8)), read},
      {answer("text/xml; charset=UTF-16LE", utf16le(utf8)), read},
      {answer("text/xml", "\xFF\xFE" + utf16le(test::envelope(withAttributes("r", 300)))),
       "error: the answer of the service is not XML (an element of it has more than 256 "
       "attributes)"},
      {answer("text/xml", "\xFF\xFE" + utf16le(utf8) + "<"),
       "error: the answer of the service is not XML (its bytes are not characters of UTF-16LE"},
  };
  for (const auto& [http, outcome] : cases) {
    const TestServer server({http});
    QVSolverAgent agent(server.location());
    EXPECT_THAT(outcomeOf(agent, "retrieve"), testing::StartsWith(outcome)) << http;
  }
}

}  // namespace
}  // namespace qv
