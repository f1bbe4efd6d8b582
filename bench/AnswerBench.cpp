// The memory that a large answer of a service takes, from the socket to the document that the
// client writes. A result travels as the escaped text of one element; the client should hold it
// about twice at most, never once for each step it goes through.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "agent/QVSolverAgent.h"

namespace qv::bench {
namespace {

/// The resident memory of the process, and its peak since the last reset, in bytes.
std::size_t residentBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::stoul(line.substr(field.size() + 1)) * 1024;
  }
  throw std::runtime_error("/proc/self/status has no " + field);
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// The HTTP answer to retrieve whose result, a document of small elements, is `size` bytes long.
std::string retrieveAnswer(std::size_t size) {
  std::string body =
      "<s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/envelope/'><s:Body>"
      "<retrieveResponse><retrieveReturn>&lt;qvrl>\n";
  body.reserve(size + (size >> 2));
  for (int k = 0; body.size() < size; ++k) body += "&lt;el>" + std::to_string(k) + "&lt;/el>\n";
  body += "&lt;/qvrl>\n</retrieveReturn></retrieveResponse></s:Body></s:Envelope>";
  return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

/// Serves the answer once on a loopback port, after the request has come.
class OneAnswer {
 public:
  explicit OneAnswer(const std::string& answer) : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    if (bind(listener_, generic, size) != 0 || getsockname(listener_, generic, &size) != 0 ||
        listen(listener_, 1) != 0) {
      throw std::runtime_error("cannot listen on the loopback interface");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, &answer] {
      const int connection = accept(listener_, nullptr, nullptr);
      // The whole request, up to its Content-Length, before the answer.
      std::string request;
      std::string block(1 << 16, '\0');
      for (;;) {
        const std::size_t header = request.find("\r\n\r\n");
        const std::size_t length = request.find("Content-Length: ");
        if (header != std::string::npos && length != std::string::npos &&
            request.size() >= header + 4 + std::stoul(request.substr(length + 16))) {
          break;
        }
        const ssize_t count = recv(connection, block.data(), block.size(), 0);
        if (count <= 0) break;
        request.append(block, 0, count);
      }
      for (std::string_view rest = answer; !rest.empty();) {
        const ssize_t sent = send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (sent <= 0) break;
        rest.remove_prefix(sent);
      }
      close(connection);
    });
  }
  OneAnswer(const OneAnswer&) = delete;
  OneAnswer& operator=(const OneAnswer&) = delete;
  ~OneAnswer() {
    thread_.join();
    close(listener_);
  }

  std::string location() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int listener_;
  int port_ = 0;
  std::thread thread_;
};

/// Reports the peak memory of a retrieve above what was resident before it, in MB and as a multiple
/// of the answer's size.
void retrieveLargeAnswer(benchmark::State& state) {
  const std::string answer = retrieveAnswer(static_cast<std::size_t>(state.range(0)) << 20);
  double peak = 0;
  std::size_t resultSize = 0;
  for (auto _ : state) {
    const OneAnswer server(answer);
    const std::size_t before = residentBytes("VmRSS");
    resetPeak();
    const std::string result = QVSolverAgent(server.location()).retrieve("");
    peak = static_cast<double>(residentBytes("VmHWM") - before);
    resultSize = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  constexpr double kMegabyte = 1 << 20;
  state.counters["answer_MB"] = static_cast<double>(answer.size()) / kMegabyte;
  state.counters["result_MB"] = static_cast<double>(resultSize) / kMegabyte;
  state.counters["peak_MB"] = peak / kMegabyte;
  state.counters["peak_per_answer"] = peak / static_cast<double>(answer.size());
}

BENCHMARK(retrieveLargeAnswer)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench
