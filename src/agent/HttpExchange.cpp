#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <memory>
#include <optional>

#include "agent/HttpHeader.h"
#include "agent/WSUtil.h"
#include "common/ErrorClass.h"
#include "common/Interruption.h"
#include "common/Text.h"

namespace qv {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kConnectPatience = std::chrono::seconds(30);
constexpr std::size_t kNone = std::string::npos;
/// A header that runs longer than this is no header.
constexpr std::size_t kLongestHeader = 1 << 16;
constexpr std::size_t kCompactionStep = 1 << 20;

std::string describeSize(std::size_t bytes) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  if (bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  return std::to_string(bytes) + " bytes";
}

std::string describe(milliseconds span) {
  const auto count = span.count();
  if (count % 3'600'000 == 0) return std::to_string(count / 3'600'000) + " hours";
  if (count % 60'000 == 0) return std::to_string(count / 60'000) + " minutes";
  if (count % 1000 == 0) return std::to_string(count / 1000) + " seconds";
  return std::to_string(count) + " milliseconds";
}

/// While it lives, Ctrl-C does not end the program but the exchange: SIGINT is noted as the
/// program notes it (common/Interruption.h), and blocked but in the waits, where it interrupts
/// them. A Ctrl-C that the program noted before the exchange began ends it at its first wait; one
/// that comes after the last wait is dropped. A process that ignores SIGINT goes on ignoring it.
class InterruptibleExchange {
 public:
  InterruptibleExchange() {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    pthread_sigmask(SIG_BLOCK, &blocked, &waitMask_);
  }
  InterruptibleExchange(const InterruptibleExchange&) = delete;
  InterruptibleExchange& operator=(const InterruptibleExchange&) = delete;
  ~InterruptibleExchange() {
    sigset_t pending;
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGINT) &&
        !sigismember(&waitMask_, SIGINT)) {
      sigset_t interrupt;
      sigemptyset(&interrupt);
      sigaddset(&interrupt, SIGINT);
      const timespec now{};
      sigtimedwait(&interrupt, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &waitMask_, nullptr);
  }

  /// The signal mask of the waits: the caller's.
  const sigset_t* waitMask() const { return &waitMask_; }

  /// Whether Ctrl-C has come, before the exchange or in one of its waits.
  bool interrupted() const {
    interrupted_ = interrupted_ || takeInterruption();
    return interrupted_;
  }

 private:
  // The waits end at Ctrl-C.
  const Interruptible noting_{Interruptible::Waits::end};
  sigset_t waitMask_{};
  mutable bool interrupted_ = false;
};

/// A TCP socket that never blocks but in its waits, closed with the object.
class Socket {
 public:
  Socket(const InterruptibleExchange& exchange, std::string host, int family)
      : exchange_(exchange),
        host_(std::move(host)),
        descriptor_(::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP)) {
    if (descriptor_ < 0) throw ErrorClass("failure creating socket");
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { ::close(descriptor_); }

  void connect(const sockaddr_storage& peer, socklen_t peerSize) const {
    const auto failure = [&](std::string_view why) {
      return ErrorClass("failure connecting with remote socket at address: " + host_ +
                        std::string(why));
    };
    if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&peer), peerSize) == 0) return;
    if (errno != EINPROGRESS) throw failure("");
    if (await(POLLOUT, kConnectPatience) == 0) {
      throw failure(" (no answer in " + describe(kConnectPatience) + ")");
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      throw failure("");
    }
  }

  /// Sends the bytes and keeps what the server sends meanwhile in `received`. An interim answer
  /// (100 Continue, say), which a server may send unasked, is dropped, and the sending goes on.
  /// False when the server closed the connection, or began its final answer, before it took all
  /// the bytes: that answer is its last word, and one that the client does not read could keep
  /// the server from reading.
  bool sendAll(std::string_view bytes, milliseconds patience, std::string& received) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent > 0) {
        bytes.remove_prefix(sent);
        continue;
      }
      if (sent < 0 && (errno == EPIPE || errno == ECONNRESET)) break;
      if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        throw ErrorClass("send() sent a different number of bytes than expected");
      }
      const short ready = await(POLLOUT | POLLIN, patience);
      if (ready == 0) throw silence("took none of the request", patience);
      if ((ready & POLLIN) != 0 && !onlyInterimAnswers(received)) break;
    }
    cutShort_ = !bytes.empty();
    return !cutShort_;
  }

  void stopSending() const { ::shutdown(descriptor_, SHUT_WR); }

  /// Appends what arrives next to the bytes. False when the server has closed the connection.
  bool receiveMore(std::string& bytes, milliseconds patience) const {
    std::array<char, 1 << 16> block;
    for (;;) {
      const ssize_t received = ::recv(descriptor_, block.data(), block.size(), 0);
      if (received >= 0) {
        bytes.append(block.data(), received);
        return received > 0;
      }
      // A server that closes before it has read the whole request resets the connection, after
      // what it sent.
      if (errno == ECONNRESET && cutShort_) return false;
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        throw ErrorClass("socket error receiving data");
      }
      if (await(POLLIN, patience) == 0) throw silence("sent nothing", patience);
    }
  }

 private:
  /// Reads what has come while the request goes out. True while it is nothing but interim answers,
  /// which go, and the start of an answer that may be one.
  bool onlyInterimAnswers(std::string& received) {
    std::array<char, 1 << 12> block;
    const ssize_t count = ::recv(descriptor_, block.data(), block.size(), 0);
    if (count == 0) return false;
    if (count < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    received.append(block.data(), count);
    for (;;) {
      if (!std::string_view("HTTP/").starts_with(std::string_view(received).substr(0, 5))) {
        return false;  // not HTTP: the caller finds out what it is
      }
      const std::size_t header = headerLength(received);
      const std::size_t lineEnd = received.find('\n');
      const int status = httpStatus(received);
      if (lineEnd != kNone && (status < 100 || status >= 200)) return false;
      if (header == 0) return received.size() <= kLongestHeader;
      // A server that sends nothing else is left to the reader of the answer, which bounds it.
      interimBytes_ += header;
      if (interimBytes_ > kLongestHeader) return false;
      received.erase(0, header);
      if (received.empty()) return true;
    }
  }

  ErrorClass silence(std::string_view what, milliseconds patience) const {
    return ErrorClass("the service at " + host_ + " " + std::string(what) + " for " +
                      describe(patience) + ", and the remote call was given up");
  }

  /// The events that are ready, 0 when the time runs out first. Throws when Ctrl-C interrupts the
  /// wait.
  short await(short events, milliseconds patience) const {
    const Clock::time_point deadline = Clock::now() + patience;
    pollfd ready{descriptor_, events, 0};
    for (;;) {
      const auto left = std::max(deadline - Clock::now(), Clock::duration::zero());
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
      const timespec wait{
          seconds.count(),
          std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count()};
      // Also a Ctrl-C that came before SIGINT was blocked.
      const int result =
          exchange_.interrupted() ? -1 : ::ppoll(&ready, 1, &wait, exchange_.waitMask());
      if (result > 0) return ready.revents;
      if (result == 0) return 0;
      if (exchange_.interrupted()) {
        throw ErrorClass("the remote call to " + host_ +
                         " was interrupted (Ctrl-C) before the service answered");
      }
      if (errno != EINTR) throw ErrorClass("socket error receiving data");
    }
  }

  const InterruptibleExchange& exchange_;
  std::string host_;
  int descriptor_;
  /// Whether the request was cut short by the server.
  bool cutShort_ = false;
  /// The interim answers that came while the request went out.
  std::size_t interimBytes_ = 0;
};

/// Reads an HTTP answer from a socket: up to its Content-Length, its last chunk, or the end of the
/// connection.
class AnswerReader {
 public:
  /// `received` is what came before the reading began.
  AnswerReader(const Socket& socket, milliseconds patience, std::size_t largestAnswer,
               std::string received)
      : socket_(socket),
        patience_(patience),
        largestAnswer_(largestAnswer),
        received_(received.size()),
        bytes_(std::move(received)) {}

  std::string read() {
    std::size_t header = 0;
    for (;;) {
      while ((header = headerLength(bytes_)) == 0) {
        const bool http = std::string_view("HTTP/").starts_with(bytes_.substr(0, 5));
        if (!http) return readToEnd();  // no HTTP answer: the caller finds out what it is
        if (bytes_.size() > kLongestHeader)
          throw ErrorClass("the HTTP header of the service's answer does not end");
        if (!more()) return bytes_;
      }
      const int status = httpStatus(std::string_view(bytes_).substr(0, header));
      if (status < 100 || status >= 200) break;
      bytes_.erase(0, header);  // an interim answer such as 100 Continue
    }

    const std::string_view head = std::string_view(bytes_).substr(0, header);
    const int status = httpStatus(head);
    if (status == 204 || status == 304) return bytes_.substr(0, header);
    // None is asked for, and none is read.
    if (const auto coding = headerField(head, "content-encoding");
        coding && toLower(*coding) != "identity") {
      throw ErrorClass("the service's answer has the content coding " + *coding +
                       ", which this client does not read");
    }
    if (const auto coding = headerField(head, "transfer-encoding")) {
      if (toLower(*coding) != "chunked") {
        throw ErrorClass("the service's answer has the transfer coding " + *coding +
                         ", which this client does not read");
      }
      return dechunked(header);
    }
    if (const auto length = headerField(head, "content-length")) {
      std::size_t size = 0;
      const char* end = length->data() + length->size();
      const auto [last, error] = std::from_chars(length->data(), end, size);
      if (error == std::errc() && last == end) {
        if (size > largestAnswer_) throw tooLarge("announces");
        return sized(header, size);
      }
    }
    return readToEnd();
  }

 private:
  /// Counts all that arrives, so that neither an endless answer nor endless chunks take all memory.
  bool more() {
    const std::size_t before = bytes_.size();
    const bool open = socket_.receiveMore(bytes_, patience_);
    received_ += bytes_.size() - before;
    if (received_ > largestAnswer_ + kLongestHeader) throw tooLarge("runs to");
    return open;
  }

  ErrorClass tooLarge(std::string_view what) const {
    return ErrorClass("the service's answer " + std::string(what) + " more than " +
                      describeSize(largestAnswer_) + ", the most that this client takes");
  }

  std::string readToEnd() {
    while (more()) continue;
    return std::move(bytes_);
  }

  std::string sized(std::size_t header, std::size_t size) {
    while (bytes_.size() - header < size) {
      if (!more()) {
        throw ErrorClass("the service closed the connection after " +
                         std::to_string(bytes_.size() - header) + " of the " +
                         std::to_string(size) + " bytes that it announced");
      }
    }
    bytes_.resize(header + size);
    return std::move(bytes_);
  }

  /// The line that begins at the position, without its line end, and moves past it.
  std::string_view line(std::size_t& at) {
    std::size_t end = 0;
    while ((end = bytes_.find('\n', at)) == kNone) {
      if (!more()) throw brokenChunks();
    }
    const std::string_view text = std::string_view(bytes_).substr(at, end - at);
    at = end + 1;
    return text.ends_with('\r') ? text.substr(0, text.size() - 1) : text;
  }

  std::string dechunked(std::size_t header) {
    constexpr std::size_t kLargestChunk = std::size_t{1} << 40;
    std::string answer = bytes_.substr(0, header);
    for (std::size_t at = header;;) {
      const std::string_view sizeLine = line(at);
      std::size_t size = 0;
      const auto [end, error] =
          std::from_chars(sizeLine.data(), sizeLine.data() + sizeLine.size(), size, 16);
      if (error != std::errc() || end == sizeLine.data() || size > kLargestChunk)
        throw brokenChunks();
      if (size == 0) {
        while (!line(at).empty()) continue;  // the trailer
        return answer;
      }
      while (bytes_.size() < at + size) {
        if (!more()) throw brokenChunks();
      }
      answer.append(bytes_, at, size);
      at += size;
      if (!line(at).empty()) throw brokenChunks();
      // What is copied goes, now and then, so that neither memory nor copying grows with the
      // number of chunks.
      if (at >= kCompactionStep && 2 * at >= bytes_.size()) {
        bytes_.erase(0, at);
        at = 0;
      }
    }
  }

  static ErrorClass brokenChunks() {
    return ErrorClass("the service's answer in chunks is broken or ends early");
  }

  const Socket& socket_;
  milliseconds patience_;
  std::size_t largestAnswer_;
  std::size_t received_ = 0;
  std::string bytes_;
};

}  // namespace

std::uint32_t ResolveName(const char* hostName) {
  addrinfo wanted{};
  wanted.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (::getaddrinfo(hostName, nullptr, &wanted, &found) != 0) {
    throw ErrorClass(std::string("cannot resolve the domain name:  ") + hostName);
  }
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(found, ::freeaddrinfo);
  return reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
}

std::string WSUtil::sendSOAPMessage(std::string_view request, const std::string& solverAddress,
                                    unsigned int port, milliseconds patience,
                                    AfterRequest afterRequest, std::size_t largestAnswer) {
  const InterruptibleExchange exchange;
  // A host in brackets is an IPv6 address, as a location writes it.
  const bool ipv6 = solverAddress.starts_with('[') && solverAddress.ends_with(']');
  Socket socket(exchange, solverAddress, ipv6 ? AF_INET6 : AF_INET);
  sockaddr_storage server{};
  socklen_t size = 0;
  if (ipv6) {
    auto& address = reinterpret_cast<sockaddr_in6&>(server);
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    const std::string literal = solverAddress.substr(1, solverAddress.size() - 2);
    if (::inet_pton(AF_INET6, literal.c_str(), &address.sin6_addr) != 1) {
      throw ErrorClass("the service location's host " + solverAddress + " is no IPv6 address");
    }
    size = sizeof address;
  } else {
    auto& address = reinterpret_cast<sockaddr_in&>(server);
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = ResolveName(solverAddress.c_str());
    size = sizeof address;
  }
  socket.connect(server, size);
  std::string received;
  if (!socket.sendAll(request, patience, received)) {
    // A service may answer before it has read all of the request, a refusal of its size say, and
    // close: what it said is the answer.
    std::string answer = AnswerReader(socket, patience, largestAnswer, std::move(received)).read();
    if (answer.empty()) throw ErrorClass("send() sent a different number of bytes than expected");
    return answer;
  }
  if (afterRequest == AfterRequest::stopSending) socket.stopSending();
  return AnswerReader(socket, patience, largestAnswer, std::move(received)).read();
}

}  // namespace qv
