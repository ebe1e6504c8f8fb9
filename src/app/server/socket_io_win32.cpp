// The server's socket calls with Winsock.

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

#include "app/server/socket_io.h"
#include "app/server/winsock_init.h"

namespace ls::sockets {
namespace {

bool makeNonBlocking(SOCKET s) {
  u_long on = 1;
  return ::ioctlsocket(s, FIONBIO, &on) == 0;
}

int clampLength(size_t size) { return static_cast<int>(std::min<size_t>(size, INT_MAX)); }

}  // namespace

SocketHandle listenLoopback(int port, int backlog, int& boundPort) {
  if (!winsockReady()) return kNoSocket;
  // Not inherited: the browser the program starts must not hold the port.
  const SOCKET s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return kNoSocket;
  // Without it another process could bind the same port with SO_REUSEADDR
  // and take the page's requests, token and all.
  const BOOL one = TRUE;
  ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&one), sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<u_short>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int len = sizeof addr;
  if (!makeNonBlocking(s) || ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(s, backlog) != 0 || ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::closesocket(s);
    return kNoSocket;
  }
  boundPort = ntohs(addr.sin_port);
  return static_cast<SocketHandle>(s);
}

Accepted acceptOne(SocketHandle listener, SocketHandle& client, std::string& peerIp, int& peerPort) {
  for (;;) {
    sockaddr_in peer{};
    int len = sizeof peer;
    const SOCKET s = ::accept(static_cast<SOCKET>(listener), reinterpret_cast<sockaddr*>(&peer), &len);
    if (s == INVALID_SOCKET) {
      const int err = ::WSAGetLastError();
      // A client that gave up while in the backlog: take the next one.
      if (err == WSAEINTR || err == WSAECONNRESET) continue;
      if (err == WSAEMFILE || err == WSAENOBUFS) return Accepted::OutOfResources;
      return Accepted::None;
    }
    // An accepted socket takes the listener's mode, but say it rather than rely on it.
    if (!makeNonBlocking(s)) {
      ::closesocket(s);
      continue;
    }
    const BOOL one = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    char ip[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
    client = static_cast<SocketHandle>(s);
    peerIp = ip;
    peerPort = ntohs(peer.sin_port);
    return Accepted::One;
  }
}

Io receive(SocketHandle s, char* buf, size_t size) {
  for (;;) {
    const int n = ::recv(static_cast<SOCKET>(s), buf, clampLength(size), 0);
    if (n > 0) return {Io::Moved, static_cast<size_t>(n)};
    if (n == 0) return {Io::Ended};
    const int err = ::WSAGetLastError();
    if (err == WSAEINTR) continue;
    if (err == WSAEWOULDBLOCK) return {Io::WouldBlock};
    return {Io::Ended};
  }
}

Io send(SocketHandle s, const char* data, size_t size) {
  for (;;) {
    const int n = ::send(static_cast<SOCKET>(s), data, clampLength(size), 0);
    if (n > 0) return {Io::Moved, static_cast<size_t>(n)};
    const int err = n < 0 ? ::WSAGetLastError() : 0;
    if (err == WSAEINTR) continue;
    if (err == WSAEWOULDBLOCK) return {Io::WouldBlock};
    return {Io::Ended};
  }
}

void shutdownWrite(SocketHandle s) { ::shutdown(static_cast<SOCKET>(s), SD_SEND); }

void close(SocketHandle s) { ::closesocket(static_cast<SOCKET>(s)); }

}  // namespace ls::sockets
