/*
 * Wraps BSD sockets for a loopback server: listen, accept, transfer and shut down. Calls broken
 * off by a signal are repeated, so callers see only data, the end of the stream or a real failure.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "support/listening_socket.h"

namespace ls::test::listening {

Socket listenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return kNoSocket;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in addr is still 0, which lets the system choose; getsockname then reads back the
  // choice.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return kNoSocket;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

Socket acceptOne(Socket listener) {
  for (;;) {
    const int fd = ::accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return fd;
    // A signal, or a client that left before it was accepted, must not end the accept loop.
    if (errno != EINTR && errno != ECONNABORTED) return kNoSocket;
  }
}

void limitWaits(Socket s, int milliseconds) {
  // Splits the limit into seconds and microseconds: 2500 becomes 2 and 500000. Zero means no
  // limit.
  const timeval tv{milliseconds / 1000, (milliseconds % 1000) * 1000};
  ::setsockopt(static_cast<int>(s), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(static_cast<int>(s), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

long receive(Socket s, char* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::recv(static_cast<int>(s), data, size, 0);
    // An expired wait also comes back as -1, but with another errno, so it is not retried.
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

bool sendAll(Socket s, const char* data, std::size_t size) {
  while (size > 0) {
    // A client that hung up must not end the test program with SIGPIPE.
    const ssize_t n = ::send(static_cast<int>(s), data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // send may take only part of the data; the loop goes on with the rest.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The shutdown comes first because on Linux closing alone does not wake a thread blocked in
// accept.
void stopListening(Socket listener) {
  ::shutdown(static_cast<int>(listener), SHUT_RDWR);
  ::close(static_cast<int>(listener));
}

void shutDown(Socket s) { ::shutdown(static_cast<int>(s), SHUT_RDWR); }
void shutDownSending(Socket s) { ::shutdown(static_cast<int>(s), SHUT_WR); }
void closeSocket(Socket s) { ::close(static_cast<int>(s)); }

}  // namespace ls::test::listening
