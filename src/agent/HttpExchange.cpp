#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include "agent/WSUtil.h"
#include "common/ErrorClass.h"

namespace qv {
namespace {

constexpr int kConnectTimeoutMilliseconds = 30'000;

/// Repeats a system call that a signal interrupted.
template <class Call>
auto uninterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

/// A TCP socket, closed with the object.
class Socket {
 public:
  Socket() : descriptor_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)) {
    if (descriptor_ < 0) throw ErrorClass("failure creating socket");
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { ::close(descriptor_); }

  /// False when the peer refuses or does not answer in time.
  bool connect(const sockaddr_in& peer) const {
    const int flags = ::fcntl(descriptor_, F_GETFL);
    ::fcntl(descriptor_, F_SETFL, flags | O_NONBLOCK);
    const bool connected =
        ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0 ||
        (errno == EINPROGRESS && awaitConnection());
    ::fcntl(descriptor_, F_SETFL, flags);
    return connected;
  }

  void sendAll(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t sent = uninterrupted(
          [&] { return ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
      if (sent <= 0) throw ErrorClass("send() sent a different number of bytes than expected");
      bytes.remove_prefix(sent);
    }
  }

  void stopSending() const { ::shutdown(descriptor_, SHUT_WR); }

  std::string receiveAll() const {
    std::string bytes;
    std::array<char, 1 << 16> block;
    while (const ssize_t received =
               uninterrupted([&] { return ::recv(descriptor_, block.data(), block.size(), 0); })) {
      if (received < 0) throw ErrorClass("socket error receiving data");
      bytes.append(block.data(), received);
    }
    return bytes;
  }

 private:
  bool awaitConnection() const {
    pollfd writable{descriptor_, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    return uninterrupted([&] { return ::poll(&writable, 1, kConnectTimeoutMilliseconds); }) == 1 &&
           ::getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
  }

  int descriptor_;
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
                                    unsigned int port, AfterRequest afterRequest) {
  const Socket socket;
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(port);
  server.sin_addr.s_addr = ResolveName(solverAddress.c_str());
  if (!socket.connect(server)) {
    throw ErrorClass("failure connecting with remote socket at address: " + solverAddress);
  }

  socket.sendAll(request);
  if (afterRequest == AfterRequest::stopSending) socket.stopSending();
  return socket.receiveAll();
}

}  // namespace qv
