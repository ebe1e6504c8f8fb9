/*
 * Connects to a loopback port with POSIX sockets and passes bytes both ways. A failed connect
 * leaves handle_ at kNone, which connected() reports and the other calls check first. receive()
 * makes one read per call, so a caller loops until it has what it needs.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/loopback_socket.h"

namespace ls::test {

LoopbackSocket::LoopbackSocket(int port, int receiveBuffer) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // Set before connect, because the window scaling is settled in the handshake.
  if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return;
  }
  handle_ = fd;
}

bool LoopbackSocket::sendAll(std::string_view data) {
  while (connected() && !data.empty()) {
    // MSG_NOSIGNAL makes a vanished peer an error return; the default SIGPIPE would end the test
    // program.
    const ssize_t n = ::send(static_cast<int>(handle_), data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return connected();
}

LoopbackSocket::Read LoopbackSocket::receive(std::string& out, std::chrono::milliseconds timeout) {
  if (!connected()) return Read::Closed;
  pollfd p{static_cast<int>(handle_), POLLIN, 0};
  // A poll error counts as a timeout too. A hangup makes poll return, and recv then yields 0,
  // hence Closed.
  if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return Read::TimedOut;
  char buf[8192];
  const ssize_t n = ::recv(static_cast<int>(handle_), buf, sizeof buf, 0);
  if (n <= 0) return Read::Closed;
  out.append(buf, static_cast<size_t>(n));
  return Read::Data;
}

void LoopbackSocket::close() {
  if (connected()) ::close(static_cast<int>(handle_));
  handle_ = kNone;
}

}  // namespace ls::test
