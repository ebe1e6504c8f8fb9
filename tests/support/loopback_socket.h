#pragma once
// A blocking client connection to 127.0.0.1: the side a browser plays in the
// server tests, with the platform's sockets behind one face.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ls::test {

class LoopbackSocket {
 public:
  // A `receiveBuffer` of N bytes fixes the system's receive buffer, which
  // otherwise may grow to megabytes for a reader that takes nothing.
  explicit LoopbackSocket(int port, int receiveBuffer = 0);
  ~LoopbackSocket() { close(); }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  bool connected() const { return handle_ != kNone; }
  // False when the connection is gone before all of `data` went out.
  bool sendAll(std::string_view data);
  enum class Read { Data, Closed, TimedOut };
  // Waits up to `timeout` for bytes and appends what arrives to `out`;
  // Closed when the peer ended the connection or it failed.
  Read receive(std::string& out, std::chrono::milliseconds timeout);
  void close();

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a descriptor, or a SOCKET on Windows
};

}  // namespace ls::test
