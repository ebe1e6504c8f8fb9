#pragma once
// One thread owns every socket and only ever waits in the poller: it reads
// requests, writes answers and feeds event streams. A request is handed to a
// call thread only once it has arrived whole, so a client that sends slowly,
// or holds a stream open, costs a socket and a little memory but never a
// thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/event_hub.h"
#include "app/server.h"
#include "app/server/call_pool.h"
#include "app/server/poller.h"
#include "common/clock.h"

namespace ls {

// One whole request, as a call thread gets it.
struct LoopCall {
  std::string_view request;
  std::string peerIp;
  int peerPort = 0;
  bool close = false;  // the answer must end the connection
};

// What a call thread gives back for the loop to write.
struct LoopAnswer {
  std::string bytes;
  bool close = false;
  // The connection turns into this event stream; `bytes` is its head.
  std::shared_ptr<EventHub::Subscription> stream;
};

// What the loop asks of the layer that knows the routes.
class RequestHandler {
 public:
  virtual ~RequestHandler() = default;
  // Whether a request's token header, else its cookie header, carries the token.
  virtual bool presentsToken(const std::string& tokenHeader, const std::string& cookieHeader) const = 0;
  // On a call thread.
  virtual LoopAnswer answer(const LoopCall& call) = 0;
};

class ConnectionLoop {
 public:
  // `clock` and `handler` outlive the loop.
  ConnectionLoop(RequestHandler& handler, EventHub& hub, ServerLimits limits, TickClock& clock);
  ~ConnectionLoop();
  ConnectionLoop(const ConnectionLoop&) = delete;
  ConnectionLoop& operator=(const ConnectionLoop&) = delete;

  // Binds 127.0.0.1:`port` (0: any free port); returns the port, or -1.
  int bind(int port);
  // Serves until stop().
  void run();
  // Makes run() return by the grace deadline, measured on the loop's clock;
  // then waits for calls in flight until the same grace has passed in real
  // time. True when every call has ended.
  bool stop();
  // A place for one more event stream, if there is one; the loop gives it
  // back when the stream ends.
  bool admitStream();
  // Connections open at the end of the loop's last turn.
  size_t openConnections() const { return open_.load(); }

 private:
  enum class State;
  struct Connection;
  struct Finished;
  using Time = TickClock::time_point;
  static constexpr uint64_t kListenKey = 0;

  void accept(Time now);
  bool evictOne();
  void onEvent(Connection& c, const PollEvent& e, Time now);
  void readFrom(Connection& c);
  void scan(Connection& c, Time now);
  void dispatch(Connection& c, size_t length);
  void runCall(uint64_t conn, std::string request, std::string peerIp, int peerPort, bool closeAfter);
  void take(Finished f, Time now);
  // False when it had to close the connection.
  bool feed(Connection& c);
  void write(Connection& c, Time now);
  void answered(Connection& c, Time now);
  void setInterest(Connection& c, unsigned interest);
  void drop(uint64_t id);
  void dropStream(const std::shared_ptr<EventHub::Subscription>& sub);
  void closeListener();
  void beginStopping();
  void onTimers(Time now);
  std::chrono::milliseconds waitTime(Time now) const;

  RequestHandler& handler_;
  EventHub& hub_;
  const ServerLimits limits_;
  TickClock& clock_;
  std::unique_ptr<Poller> poller_;
  SocketHandle listener_ = kNoSocket;

  // Loop thread only.
  std::unordered_map<uint64_t, std::unique_ptr<Connection>> conns_;
  uint64_t nextId_ = 1;
  bool stopping_ = false;
  Time stopBy_ = Time::max();
  Time acceptAgainAt_ = Time::max();

  // Shared with call threads, event emitters and stop().
  std::mutex mu_;
  std::condition_variable runEnded_;
  std::vector<Finished> finished_;
  std::vector<uint64_t> streamsToFeed_;
  bool stopRequested_ = false;
  Time loopGraceEnd_;
  std::chrono::steady_clock::time_point callGraceEnd_;
  bool running_ = false;
  std::atomic<bool> closing_{false};  // answers now say Connection: close
  std::atomic<size_t> streams_{0};
  std::atomic<size_t> open_{0};

  CallPool calls_;  // last: its threads end before the rest goes
};

}  // namespace ls
