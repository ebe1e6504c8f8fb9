#pragma once
// Winsock is started once per process, by whichever of the poller and the
// socket calls comes first, and cleaned up at exit.

#ifdef _WIN32
#include <winsock2.h>

namespace ls {

// True when Winsock 2.2 is ready. An inline function's static is one object
// in the whole program, so every file that asks shares the start.
inline bool winsockReady() {
  struct Start {
    bool ok = false;
    Start() {
      WSADATA data;
      ok = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~Start() {
      if (ok) ::WSACleanup();
    }
  };
  static const Start start;
  return start.ok;
}

}  // namespace ls
#endif
