/*
 * Copies each event into the queue of every open subscription and calls its waker; the reader then
 * drains the queue with takeAll. The hub's mutex guards the list and each subscription's mutex
 * guards its own queue and flags. Where both are needed, the hub's is taken first.
 */
#include "app/event_hub.h"

#include <algorithm>
#include <utility>

namespace ls {

bool EventHub::Subscription::closed() {
  std::lock_guard<std::mutex> lock(mu_);
  return closed_;
}

bool EventHub::Subscription::overflowed() {
  std::lock_guard<std::mutex> lock(mu_);
  return overflowed_;
}

void EventHub::Subscription::setWaker(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(mu_);
  wake_ = std::move(wake);
}

// The byte count is reset under the same lock that empties the queue; otherwise events already
// read would still count towards the limit in emit.
std::deque<EventHub::Event> EventHub::Subscription::takeAll() {
  std::lock_guard<std::mutex> lock(mu_);
  queuedBytes_ = 0;
  return std::exchange(queue_, {});
}

void EventHub::emit(const std::string& name, const std::string& jsonArg) {
  std::lock_guard<std::mutex> lock(mu_);
  const size_t bytes = name.size() + jsonArg.size();
  for (const auto& s : subs_) {
    std::lock_guard<std::mutex> slock(s->mu_);
    if (s->closed_) continue;
    // The limit is 8388608 bytes: with 8388600 waiting, an event of 8 bytes still fits and one of
    // 9 closes the listener.
    if (s->queuedBytes_ + bytes > kMaxQueuedBytes) {
      // Its reader takes nothing, or far too slowly: holding more would
      // let one stalled page grow the program without end.
      s->closed_ = s->overflowed_ = true;
      std::deque<Event>().swap(s->queue_);
      s->queuedBytes_ = 0;
    } else {
      s->queue_.push_back({name, jsonArg});
      s->queuedBytes_ += bytes;
    }
    if (s->wake_) s->wake_();  // under the lock: setWaker({}) then waits for it
  }
}

std::shared_ptr<EventHub::Subscription> EventHub::subscribe() {
  auto s = std::make_shared<Subscription>();
  std::lock_guard<std::mutex> lock(mu_);
  subs_.push_back(s);
  return s;
}

// Matches by pointer and does nothing for one not in the list. Closed subscriptions stay listed
// and counted until this call.
void EventHub::unsubscribe(const std::shared_ptr<Subscription>& s) {
  std::lock_guard<std::mutex> lock(mu_);
  subs_.erase(std::remove(subs_.begin(), subs_.end(), s), subs_.end());
}

// Queued events are kept, unlike on overflow, so a reader can still take them after the close.
void EventHub::closeAll() {
  std::lock_guard<std::mutex> lock(mu_);
  for (const auto& s : subs_) {
    std::lock_guard<std::mutex> slock(s->mu_);
    s->closed_ = true;
    if (s->wake_) s->wake_();
  }
}

size_t EventHub::listenerCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return subs_.size();
}

}  // namespace ls
