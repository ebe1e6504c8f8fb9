#pragma once
// Fans events out to every connected page. Events raised while nobody
// listens are dropped; a listener that falls too far behind is closed.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/events.h"

namespace ls {

class EventHub : public EventSink {
 public:
  struct Event {
    std::string name;
    std::string jsonArg;
  };

  // One connected listener with its own queue.
  class Subscription {
   public:
    bool closed();
    // Closed because more than kMaxQueuedBytes of events were waiting: what
    // was queued is gone, so the listener has missed events.
    bool overflowed();
    // A listener waits in its event loop: `wake` runs on the emitting thread
    // after each event is queued and at close, so it must be short and must
    // not call back into the hub. An empty function stops it: once setWaker
    // returns, the old one has run its last.
    void setWaker(std::function<void()> wake);
    // Everything queued, oldest first, without waiting.
    std::deque<Event> takeAll();

   private:
    friend class EventHub;
    std::mutex mu_;
    std::deque<Event> queue_;
    size_t queuedBytes_ = 0;
    bool closed_ = false;
    bool overflowed_ = false;
    std::function<void()> wake_;
  };

  // Unread event bytes one listener may hold before it is closed.
  static constexpr size_t kMaxQueuedBytes = 8u << 20;

  void emit(const std::string& name, const std::string& jsonArg) override;
  std::shared_ptr<Subscription> subscribe();
  void unsubscribe(const std::shared_ptr<Subscription>& s);
  // Wakes and ends every listener (at shut-down).
  void closeAll();
  size_t listenerCount() const;

 private:
  mutable std::mutex mu_;
  std::vector<std::shared_ptr<Subscription>> subs_;
};

}  // namespace ls
