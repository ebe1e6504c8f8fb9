#pragma once
// The non-blocking socket calls the connection loop makes, so that it holds
// no platform's headers.

#include <cstddef>
#include <string>

#include "app/server/poller.h"

namespace ls::sockets {

// A listening socket on 127.0.0.1:`port` (0: any free port) with `boundPort`
// set; kNoSocket on failure.
SocketHandle listenLoopback(int port, int backlog, int& boundPort);

enum class Accepted { One, None, OutOfResources };
// One waiting connection, non-blocking, with Nagle's delay off (answers and
// events go out whole). None: nothing waits, or it failed; OutOfResources:
// no descriptor or memory left for it.
Accepted acceptOne(SocketHandle listener, SocketHandle& client, std::string& peerIp, int& peerPort);

struct Io {
  enum Kind { Moved, WouldBlock, Ended } kind;  // Ended: the peer closed, or an error
  size_t bytes = 0;
};
Io receive(SocketHandle s, char* buf, size_t size);
Io send(SocketHandle s, const char* data, size_t size);
// No more writing: the peer reads the end of the answer, then our close.
void shutdownWrite(SocketHandle s);
void close(SocketHandle s);

}  // namespace ls::sockets
