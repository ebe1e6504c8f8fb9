// The poller on Windows: WSAPoll over the watched sockets plus a loopback UDP
// socket that wake() sends a byte to, since Windows has no eventfd.
//
// WSAPoll does not report a failed non-blocking connect; the server only
// accepts, so that flaw does not reach it.

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>
#include <mutex>

#include "app/server/poller.h"
#include "app/server/winsock_init.h"

namespace ls {
namespace {

class WsaPollPoller final : public Poller {
 public:
  WsaPollPoller() {
    if (!winsockReady()) return;
    // A UDP socket connected to itself: a send makes it readable, and one
    // socket is both ends, so nothing else can write to it.
    wake_ = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (wake_ == INVALID_SOCKET) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    u_long nonBlocking = 1;
    if (::bind(wake_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(wake_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::connect(wake_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::ioctlsocket(wake_, FIONBIO, &nonBlocking) != 0) {
      ::closesocket(wake_);
      wake_ = INVALID_SOCKET;
    }
  }
  ~WsaPollPoller() override {
    if (wake_ != INVALID_SOCKET) ::closesocket(wake_);
  }
  WsaPollPoller(const WsaPollPoller&) = delete;
  WsaPollPoller& operator=(const WsaPollPoller&) = delete;

  bool ready() const { return wake_ != INVALID_SOCKET; }

  bool add(SocketHandle s, uint64_t key, unsigned interest) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (s == kNoSocket || find(s) != watched_.end()) return false;
    watched_.push_back({static_cast<SOCKET>(s), key, interest, false});
    return true;
  }
  void modify(SocketHandle s, uint64_t key, unsigned interest) override {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = find(s);
    if (it == watched_.end()) return;
    it->key = key;
    it->interest = interest;
    it->parked = false;
  }
  void remove(SocketHandle s) override {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = find(s);
    if (it != watched_.end()) watched_.erase(it);
  }

  void wait(std::chrono::milliseconds timeout, std::vector<PollEvent>& ready) override {
    ready.clear();
    // The set is copied so that add, modify and remove from other threads
    // never change it under WSAPoll; they take effect at the next wait.
    std::vector<Watched> watched;
    {
      std::lock_guard<std::mutex> lock(mu_);
      for (const Watched& w : watched_) {
        if (!w.parked) watched.push_back(w);
      }
    }
    std::vector<WSAPOLLFD> fds;
    fds.reserve(watched.size() + 1);
    fds.push_back({wake_, POLLRDNORM, 0});
    for (const Watched& w : watched) {
      WSAPOLLFD fd{};
      fd.fd = w.s;
      // Never POLLERR or POLLHUP among the flags asked for: some versions
      // reject them, and they are reported anyway.
      fd.events = static_cast<SHORT>(((w.interest & kWaitRead) ? POLLRDNORM : 0) |
                                     ((w.interest & kWaitWrite) ? POLLWRNORM : 0));
      fds.push_back(fd);
    }
    const long long ms = timeout.count() < 0 ? -1 : std::min<long long>(timeout.count(), INT_MAX);
    const int n = ::WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), static_cast<INT>(ms));
    if (n <= 0) return;

    if (fds[0].revents != 0) drainWake();
    std::vector<SOCKET> toPark;
    for (size_t i = 1; i < fds.size(); ++i) {
      const SHORT r = fds[i].revents;
      if (r == 0) continue;
      const Watched& w = watched[i - 1];
      PollEvent e;
      e.key = w.key;
      // Windows reports a peer's FIN as POLLHUP, where Linux reports only
      // readability: a client that ends its sending half still waits for the
      // answer. So a hang-up is read (recv then tells data from the end) and
      // only errors fail.
      e.readable = (r & (POLLRDNORM | POLLRDBAND)) != 0 || ((r & POLLHUP) && (w.interest & kWaitRead));
      e.writable = (r & POLLWRNORM) != 0;
      e.failed = (r & (POLLERR | POLLNVAL)) != 0;
      if (e.readable || e.writable || e.failed) {
        ready.push_back(e);
      } else if (w.interest == kWaitNone) {
        // A hang-up on a socket that waits for nothing would end every wait
        // at once until the owner asks for something again.
        toPark.push_back(w.s);
      }
    }
    if (!toPark.empty()) {
      std::lock_guard<std::mutex> lock(mu_);
      for (SOCKET s : toPark) {
        auto it = find(s);
        if (it != watched_.end() && it->interest == kWaitNone) it->parked = true;
      }
    }
  }

  void wake() override {
    const char one = 1;
    // A full buffer means a wake is already pending.
    ::send(wake_, &one, 1, 0);
  }

 private:
  struct Watched {
    SOCKET s;
    uint64_t key;
    unsigned interest;
    bool parked;  // left out of the waits until modify()
  };

  std::vector<Watched>::iterator find(SocketHandle s) {
    return std::find_if(watched_.begin(), watched_.end(),
                        [s](const Watched& w) { return w.s == static_cast<SOCKET>(s); });
  }

  void drainWake() {
    char buf[64];
    while (::recv(wake_, buf, sizeof buf, 0) > 0) {
    }
  }

  SOCKET wake_ = INVALID_SOCKET;
  std::mutex mu_;
  std::vector<Watched> watched_;
};

}  // namespace

std::unique_ptr<Poller> makePoller() {
  auto p = std::make_unique<WsaPollPoller>();
  if (!p->ready()) return nullptr;
  return p;
}

}  // namespace ls
