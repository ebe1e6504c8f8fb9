#pragma once
// Waiting for sockets, behind an interface so that the connection loop holds
// no platform's calls: epoll here, WSAPoll on Windows.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace ls {

#ifdef _WIN32
using SocketHandle = std::uintptr_t;  // SOCKET
#else
using SocketHandle = int;
#endif
inline constexpr SocketHandle kNoSocket = static_cast<SocketHandle>(-1);

// What a socket is waited for; errors and hang-ups are reported whatever it is.
enum Interest : unsigned { kWaitNone = 0, kWaitRead = 1, kWaitWrite = 2 };

struct PollEvent {
  uint64_t key = 0;  // as given to add()
  bool readable = false;
  bool writable = false;
  bool failed = false;  // an error or a hang-up
};

class Poller {
 public:
  virtual ~Poller() = default;
  // `key` names the socket in the events; false when the socket cannot be watched.
  virtual bool add(SocketHandle s, uint64_t key, unsigned interest) = 0;
  virtual void modify(SocketHandle s, uint64_t key, unsigned interest) = 0;
  // Before the socket is closed.
  virtual void remove(SocketHandle s) = 0;
  // Waits until a socket is ready, wake() is called or `timeout` passes
  // (negative: no limit); `ready` is replaced by what is ready.
  virtual void wait(std::chrono::milliseconds timeout, std::vector<PollEvent>& ready) = 0;
  // From any thread: ends a wait() under way, or else the next one, at once.
  virtual void wake() = 0;
};

// The platform's poller; null when it cannot be set up.
std::unique_ptr<Poller> makePoller();

}  // namespace ls
