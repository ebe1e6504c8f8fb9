#pragma once
// Fans events out to every connected page. Events raised while nobody
// listens are dropped.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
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
    // Waits up to `timeout` for the next event; nothing on time-out or close.
    std::optional<Event> next(std::chrono::milliseconds timeout);
    bool closed();

   private:
    friend class EventHub;
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<Event> queue_;
    bool closed_ = false;
  };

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
