// The poller on Linux: level-triggered epoll, woken through an eventfd.

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "app/server/poller.h"

namespace ls {
namespace {

// Sockets and the wake descriptor share one epoll set, told apart by the 64-bit value each is
// registered with. wait() keeps wake-ups to itself, so a wake shows only as an early return,
// possibly with nothing ready.
class EpollPoller final : public Poller {
 public:
  EpollPoller() {
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd_ < 0 || wakeFd_ < 0) return;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = 0;  // the wake descriptor; sockets carry their key + 1
    if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &ev) != 0) {
      ::close(wakeFd_);
      wakeFd_ = -1;
    }
  }
  ~EpollPoller() override {
    if (epollFd_ >= 0) ::close(epollFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
  }
  EpollPoller(const EpollPoller&) = delete;
  EpollPoller& operator=(const EpollPoller&) = delete;

  bool ready() const { return epollFd_ >= 0 && wakeFd_ >= 0; }

  bool add(SocketHandle s, uint64_t key, unsigned interest) override {
    epoll_event ev = event(key, interest);
    return ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, s, &ev) == 0;
  }
  void modify(SocketHandle s, uint64_t key, unsigned interest) override {
    epoll_event ev = event(key, interest);
    ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, s, &ev);
  }
  void remove(SocketHandle s) override { ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, s, nullptr); }

  void wait(std::chrono::milliseconds timeout, std::vector<PollEvent>& ready) override {
    ready.clear();
    epoll_event events[64];
    // Takes at most 64 events a call; level triggering reports the rest again next time. An
    // interrupted or failed wait gives a negative n and leaves `ready` empty.
    const int n = ::epoll_wait(epollFd_, events, 64, timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
    for (int i = 0; i < n; ++i) {
      if (events[i].data.u64 == 0) {
        uint64_t count;
        // Reading resets the eventfd's counter, so several wakes collapse into one; left unread,
        // it would make every later wait return at once.
        [[maybe_unused]] ssize_t r = ::read(wakeFd_, &count, sizeof count);
        continue;
      }
      PollEvent e;
      e.key = events[i].data.u64 - 1;
      e.readable = (events[i].events & EPOLLIN) != 0;
      e.writable = (events[i].events & EPOLLOUT) != 0;
      // epoll reports these two even for a socket registered with no interest, so a connection
      // whose call is still running can be found dead.
      e.failed = (events[i].events & (EPOLLERR | EPOLLHUP)) != 0;
      ready.push_back(e);
    }
  }

  void wake() override {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
  }

 private:
  static epoll_event event(uint64_t key, unsigned interest) {
    epoll_event ev{};
    ev.events = ((interest & kWaitRead) ? EPOLLIN : 0u) | ((interest & kWaitWrite) ? EPOLLOUT : 0u);
    // Keeps 0 free for the wake descriptor: the listener's key 0 is stored as 1.
    ev.data.u64 = key + 1;
    return ev;
  }

  int epollFd_ = -1, wakeFd_ = -1;
};

}  // namespace

std::unique_ptr<Poller> makePoller() {
  auto p = std::make_unique<EpollPoller>();
  if (!p->ready()) return nullptr;
  return p;
}

}  // namespace ls
