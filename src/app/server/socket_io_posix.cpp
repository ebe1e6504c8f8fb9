/*
 * Serves loopback TCP over IPv4 with descriptors that never block and do not survive an exec. The
 * listener comes first, clients are then taken off it one at a time, and bytes move until a call
 * reports WouldBlock, after which the caller waits for readiness. No state is kept here, and the
 * caller must close each handle it is given.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "app/server/socket_io.h"

namespace ls::sockets {

SocketHandle listenLoopback(int port, int backlog, int& boundPort) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return kNoSocket;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // getsockname overwrites addr, so a requested port 0 comes back as the port the system picked.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return kNoSocket;
  }
  boundPort = ntohs(addr.sin_port);
  return fd;
}

Accepted acceptOne(SocketHandle listener, SocketHandle& client, std::string& peerIp, int& peerPort) {
  for (;;) {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // The connection stays queued and the listener readable, so polling again at once would
      // spin.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) return Accepted::OutOfResources;
      return Accepted::None;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char ip[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
    client = fd;
    peerIp = ip;
    peerPort = ntohs(peer.sin_port);
    return Accepted::One;
  }
}

Io receive(SocketHandle s, char* buf, size_t size) {
  for (;;) {
    const ssize_t n = ::recv(s, buf, size, 0);
    if (n > 0) return {Io::Moved, static_cast<size_t>(n)};
    // errno counts only when n is negative; zero, the peer's end, falls through to Ended.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {Io::WouldBlock};
    return {Io::Ended};
  }
}

Io send(SocketHandle s, const char* data, size_t size) {
  for (;;) {
    // Without MSG_NOSIGNAL, writing to a closed peer raises SIGPIPE, which by default ends the
    // process. A partial send is still Moved: 4000 of 10000 bytes leaves 6000 to the caller.
    const ssize_t n = ::send(s, data, size, MSG_NOSIGNAL);
    if (n > 0) return {Io::Moved, static_cast<size_t>(n)};
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {Io::WouldBlock};
    return {Io::Ended};
  }
}

void shutdownWrite(SocketHandle s) { ::shutdown(s, SHUT_WR); }

void close(SocketHandle s) { ::close(s); }

}  // namespace ls::sockets
