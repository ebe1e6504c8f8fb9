/*
 * Gives the client connection its Winsock form. The constructor leaves handle_ at kNone when
 * Winsock, the socket or the connect fails, and the sending and receiving calls then return
 * without touching a socket. Closing resets handle_, so the destructor may follow an explicit
 * close().
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "app/server/winsock_init.h"
#include "support/loopback_socket.h"

namespace ls::test {

LoopbackSocket::LoopbackSocket(int port, int receiveBuffer) {
  // Winsock has to be started before the first socket call, or that call fails.
  if (!winsockReady()) return;
  // Not inherited: a program a test starts must not hold the connection.
  const SOCKET s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return;
  if (receiveBuffer > 0) {
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer), sizeof receiveBuffer);
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::closesocket(s);
    return;
  }
  handle_ = static_cast<std::intptr_t>(s);
}

bool LoopbackSocket::sendAll(std::string_view data) {
  while (connected() && !data.empty()) {
    // One send may take only part of the data, so the loop goes on with the rest. Empty data sends
    // nothing and reports whether there is a connection.
    const int n = ::send(static_cast<SOCKET>(handle_), data.data(), static_cast<int>(data.size()), 0);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return connected();
}

LoopbackSocket::Read LoopbackSocket::receive(std::string& out, std::chrono::milliseconds timeout) {
  if (!connected()) return Read::Closed;
  WSAPOLLFD p{static_cast<SOCKET>(handle_), POLLRDNORM, 0};
  // Zero is a timeout, and a negative result, an error, is reported the same way.
  if (::WSAPoll(&p, 1, static_cast<int>(timeout.count())) <= 0) return Read::TimedOut;
  char buf[8192];
  const int n = ::recv(static_cast<SOCKET>(handle_), buf, sizeof buf, 0);
  if (n <= 0) return Read::Closed;
  out.append(buf, static_cast<size_t>(n));
  return Read::Data;
}

void LoopbackSocket::close() {
  if (connected()) ::closesocket(static_cast<SOCKET>(handle_));
  handle_ = kNone;
}

}  // namespace ls::test
