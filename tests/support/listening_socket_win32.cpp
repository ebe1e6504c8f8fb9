/*
 * Wraps Winsock for a loopback server: listen, accept, transfer and shut down. Handles travel as
 * the signed Socket type and are turned back by raw before each call. Winsock has to be ready
 * before the first socket is made, which listenOnLoopback checks.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

#include "app/server/winsock_init.h"
#include "support/listening_socket.h"

namespace ls::test::listening {

namespace {
SOCKET raw(Socket s) { return static_cast<SOCKET>(s); }
}  // namespace

Socket listenOnLoopback(int& port) {
  // Without a started Winsock the socket call below would fail.
  if (!winsockReady()) return kNoSocket;
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return kNoSocket;
  // Without it another program could take over the port under the server.
  BOOL exclusive = TRUE;
  ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int len = sizeof addr;
  // Binding to port 0 lets the system choose, and getsockname reads the choice back into addr.
  if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, 64) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::closesocket(s);
    return kNoSocket;
  }
  port = ntohs(addr.sin_port);
  return static_cast<Socket>(s);
}

Socket acceptOne(Socket listener) {
  for (;;) {
    const SOCKET s = ::accept(raw(listener), nullptr, nullptr);
    if (s != INVALID_SOCKET) return static_cast<Socket>(s);
    // A client that reset its connection before it was accepted is skipped; other errors, such as
    // a closed listener, end the loop.
    if (::WSAGetLastError() != WSAECONNRESET) return kNoSocket;
  }
}

void limitWaits(Socket s, int milliseconds) {
  // Winsock takes these limits as a DWORD of milliseconds, not as a timeval.
  const DWORD ms = static_cast<DWORD>(milliseconds);
  ::setsockopt(raw(s), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
  ::setsockopt(raw(s), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
}

long receive(Socket s, char* data, std::size_t size) {
  // recv takes an int length, so a larger size is capped; the caller gets fewer bytes and can call
  // again.
  return ::recv(raw(s), data, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), 0);
}

bool sendAll(Socket s, const char* data, std::size_t size) {
  while (size > 0) {
    // Sends at most 1048576 bytes per call, which also keeps the length within int. 2500000 bytes
    // therefore need at least three calls.
    const int n = ::send(raw(s), data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Winsock ends a blocked accept() only when the listener is closed.
void stopListening(Socket listener) { ::closesocket(raw(listener)); }

void shutDown(Socket s) { ::shutdown(raw(s), SD_BOTH); }
void shutDownSending(Socket s) { ::shutdown(raw(s), SD_SEND); }
void closeSocket(Socket s) { ::closesocket(raw(s)); }

}  // namespace ls::test::listening
