#pragma once
// The few socket calls the local test server makes, over BSD sockets on
// Linux and Winsock on Windows.

#include <cstddef>
#include <cstdint>

namespace ls::test::listening {

using Socket = std::intptr_t;
inline constexpr Socket kNoSocket = -1;

// A socket listening on 127.0.0.1 at a port the system picks; `port` gets it.
// kNoSocket when none can be had.
Socket listenOnLoopback(int& port);
// The next connection; kNoSocket once the listener is stopped.
Socket acceptOne(Socket listener);
// Makes receive and sendAll give up (as on an error) after waiting
// `milliseconds` for the peer.
void limitWaits(Socket s, int milliseconds);
// Bytes read, 0 at the end of the stream, < 0 on an error.
long receive(Socket s, char* data, std::size_t size);
// False when the peer is gone.
bool sendAll(Socket s, const char* data, std::size_t size);
// Ends a blocked acceptOne and releases the listener; the server's stop flag
// keeps acceptOne from being called on it again.
void stopListening(Socket listener);
// Wakes whatever waits on a connection; it stays valid until closed.
void shutDown(Socket s);
// Ends what is sent: the peer reads the end of the stream, and may still send.
void shutDownSending(Socket s);
void closeSocket(Socket s);

}  // namespace ls::test::listening
