#include "app/server/connection_loop.h"

#include <algorithm>
#include <tuple>

#include "app/server/http_framing.h"
#include "app/server/socket_io.h"

namespace ls {
namespace {

constexpr int kListenBacklog = 1024;  // a page opening many connections at once must not meet resets
constexpr size_t kMaxStreamBacklog = 8u << 20;  // unread events of one stream
constexpr size_t kCompactAfter = 256 * 1024;
constexpr size_t kReadBytesPerTurn = 1u << 20;  // one busy client must not hog the loop
constexpr auto kLinger = std::chrono::seconds(1);
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

}  // namespace

enum class ConnectionLoop::State {
  Reading,   // waiting for or receiving a request
  Busy,      // its request is with a call thread
  Writing,   // writing an answer
  Stream,    // an event stream
  Draining,  // answered and closing: reads what the client still sends
};

struct ConnectionLoop::Connection {
  uint64_t id = 0;
  SocketHandle socket = kNoSocket;
  std::string peerIp;
  int peerPort = 0;
  State state = State::Reading;
  unsigned interest = kWaitNone;
  bool proven = false;    // has sent a whole request with the token
  bool peerDone = false;  // the client has closed its side
  size_t served = 0;
  Time since;  // opened, or became idle
  Time deadline = Time::max();
  std::string in;
  http::RequestScan scan;
  std::string out;
  size_t outSent = 0;
  bool closeWhenWritten = false;
  std::shared_ptr<EventHub::Subscription> sub;
  Time nextPing = Time::max();
};

// A call thread's result for one connection.
struct ConnectionLoop::Finished {
  uint64_t conn = 0;
  LoopAnswer answer;
};

ConnectionLoop::ConnectionLoop(RequestHandler& handler, EventHub& hub, ServerLimits limits, TickClock& clock)
    : handler_(handler), hub_(hub), limits_(limits), clock_(clock), poller_(makePoller()),
      calls_(limits.maxCallThreads) {
  // A clock moved by hand has deadlines passed that the current wait knows nothing of.
  if (poller_) clock_.onStep([this] { poller_->wake(); });
}

ConnectionLoop::~ConnectionLoop() {
  stop();
  clock_.onStep({});
  calls_.finish(std::chrono::steady_clock::time_point::max());
  for (auto& f : finished_) dropStream(f.answer.stream);
  closeListener();
}

int ConnectionLoop::bind(int port) {
  if (!poller_) return -1;
  int bound = -1;
  listener_ = sockets::listenLoopback(port, kListenBacklog, bound);
  if (listener_ == kNoSocket) return -1;
  if (!poller_->add(listener_, kListenKey, kWaitRead)) {
    closeListener();
    return -1;
  }
  return bound;
}

void ConnectionLoop::closeListener() {
  if (listener_ == kNoSocket) return;
  if (poller_) poller_->remove(listener_);
  sockets::close(listener_);
  listener_ = kNoSocket;
}

bool ConnectionLoop::admitStream() {
  size_t n = streams_.load();
  do {
    if (n >= limits_.maxEventStreams) return false;
  } while (!streams_.compare_exchange_weak(n, n + 1));
  return true;
}

void ConnectionLoop::run() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (stopRequested_ || listener_ == kNoSocket) return;
    running_ = true;
  }
  std::vector<PollEvent> ready;
  for (;;) {
    Time now = clock_.now();
    if (stopping_ && (conns_.empty() || now >= stopBy_)) break;
    poller_->wait(waitTime(now), ready);
    now = clock_.now();
    for (const PollEvent& e : ready) {
      if (e.key == kListenKey) {
        if (listener_ != kNoSocket) accept(now);
      } else if (auto it = conns_.find(e.key); it != conns_.end()) {
        onEvent(*it->second, e, now);
      }
    }
    // What other threads left for the loop.
    std::vector<Finished> finished;
    std::vector<uint64_t> toFeed;
    bool stopNow;
    {
      std::lock_guard<std::mutex> lock(mu_);
      finished.swap(finished_);
      toFeed.swap(streamsToFeed_);
      stopNow = stopRequested_ && !stopping_;
    }
    if (stopNow) beginStopping();
    for (auto& f : finished) take(std::move(f), now);
    for (uint64_t id : toFeed) {
      if (auto it = conns_.find(id); it != conns_.end() && it->second->state == State::Stream) {
        if (feed(*it->second)) write(*it->second, now);
      }
    }
    onTimers(clock_.now());
    open_ = conns_.size();
  }
  std::vector<uint64_t> ids;
  for (const auto& [id, c] : conns_) ids.push_back(id);
  for (uint64_t id : ids) drop(id);
  open_ = 0;
  closeListener();
  std::lock_guard<std::mutex> lock(mu_);
  running_ = false;
  runEnded_.notify_all();
}

bool ConnectionLoop::stop() {
  std::chrono::steady_clock::time_point callGraceEnd;
  {
    std::unique_lock<std::mutex> lock(mu_);
    if (!stopRequested_) {
      stopRequested_ = true;
      closing_ = true;
      loopGraceEnd_ = clock_.now() + limits_.shutdownGrace;
      callGraceEnd_ = std::chrono::steady_clock::now() + limits_.shutdownGrace;
    }
    callGraceEnd = callGraceEnd_;
    if (poller_) poller_->wake();
    // The loop ends by the grace deadline at the latest: it never blocks
    // but in the poller.
    runEnded_.wait(lock, [this] { return !running_; });
  }
  return calls_.finish(callGraceEnd);
}

void ConnectionLoop::beginStopping() {
  stopping_ = true;
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopBy_ = loopGraceEnd_;
  }
  closeListener();
  // Only connections with a call in flight, or its answer on the way, stay.
  std::vector<uint64_t> idle;
  for (const auto& [id, c] : conns_) {
    if (c->state != State::Busy && c->state != State::Writing) idle.push_back(id);
  }
  for (uint64_t id : idle) drop(id);
}

void ConnectionLoop::accept(Time now) {
  for (;;) {
    auto c = std::make_unique<Connection>();
    const sockets::Accepted got = sockets::acceptOne(listener_, c->socket, c->peerIp, c->peerPort);
    if (got == sockets::Accepted::None) return;
    if (got == sockets::Accepted::OutOfResources) {
      if (evictOne()) continue;
      // Nothing to give up: leave the rest in the backlog for a moment.
      poller_->modify(listener_, kListenKey, kWaitNone);
      acceptAgainAt_ = now + kAcceptPause;
      return;
    }
    if (conns_.size() >= limits_.maxConnections && !evictOne()) {
      sockets::close(c->socket);
      continue;
    }
    c->id = ++nextId_;
    c->since = now;
    c->deadline = now + limits_.requestHead;
    if (!poller_->add(c->socket, c->id, kWaitRead)) {
      sockets::close(c->socket);
      continue;
    }
    c->interest = kWaitRead;
    conns_.emplace(c->id, std::move(c));
  }
}

// Makes room for a new connection by closing the one that has waited longest
// without sending a whole request with the token, or an idle one.
// Connections with a call in flight, an answer on the way or an event stream
// are kept.
bool ConnectionLoop::evictOne() {
  Connection* oldest = nullptr;
  for (const auto& [id, c] : conns_) {
    const bool evictable =
        c->state == State::Draining || (c->state == State::Reading && (!c->proven || c->in.empty()));
    if (evictable && (!oldest || std::tie(c->since, c->id) < std::tie(oldest->since, oldest->id))) oldest = c.get();
  }
  if (!oldest) return false;
  drop(oldest->id);
  return true;
}

void ConnectionLoop::onEvent(Connection& c, const PollEvent& e, Time now) {
  const uint64_t id = c.id;
  if (e.readable) {
    readFrom(c);
    if (c.state == State::Reading) {
      scan(c, now);
    } else if (c.peerDone && (c.state == State::Stream || c.state == State::Draining)) {
      drop(id);
      return;
    }
    if (!conns_.count(id)) return;
  }
  if (e.failed) {
    drop(id);
    return;
  }
  if (e.writable) write(c, now);
}

void ConnectionLoop::readFrom(Connection& c) {
  // Past a whole request nothing more is read until it is answered; a stream
  // or a closing connection only watches for the client going away.
  const bool keep = c.state == State::Reading;
  char buf[64 * 1024];
  for (size_t total = 0; total < kReadBytesPerTurn;) {
    const sockets::Io r = sockets::receive(c.socket, buf, sizeof buf);
    if (r.kind == sockets::Io::Moved) {
      if (keep) c.in.append(buf, r.bytes);
      total += r.bytes;
      continue;
    }
    if (r.kind == sockets::Io::Ended) c.peerDone = true;
    break;
  }
}

void ConnectionLoop::scan(Connection& c, Time now) {
  if (c.in.empty()) {
    if (c.peerDone) drop(c.id);
    return;
  }
  const bool headWasDone = c.scan.headEnd != 0;
  if (!c.scan.begun) {
    c.scan.begun = true;
    // A new connection's time runs from its opening; a kept-alive one's
    // from the first byte of its next request.
    if (c.proven) c.deadline = now + limits_.requestHead;
  }
  const http::ScanResult r = http::scanRequest(c.in, c.scan, [this](const std::string& token, const std::string& cookie) {
    return handler_.presentsToken(token, cookie);
  });
  if (r.kind == http::ScanResult::Refuse) {
    c.in.clear();
    c.out = http::loopAnswer(r.status);
    c.outSent = 0;
    c.closeWhenWritten = true;
    c.state = State::Writing;
    c.deadline = now + limits_.stalledWrite;
    write(c, now);
    return;
  }
  if (r.kind == http::ScanResult::Whole) {
    dispatch(c, r.length);
    return;
  }
  if (c.peerDone) {  // the client went away mid-request
    drop(c.id);
    return;
  }
  if (!headWasDone && c.scan.headEnd != 0) {
    c.deadline = now + limits_.requestBody;
    if (c.scan.wantsContinue && !c.scan.continueSent) {
      c.scan.continueSent = true;
      sockets::send(c.socket, http::kContinue.data(), http::kContinue.size());
    }
  }
}

void ConnectionLoop::dispatch(Connection& c, size_t length) {
  std::string request;
  if (length == c.in.size()) {
    request.swap(c.in);
  } else {
    request = c.in.substr(0, length);
    c.in.erase(0, length);
  }
  // Only the token earns a connection its keep: an anonymous client that
  // could keep one open would hold a slot that never gives way.
  const bool authorised = c.scan.authorised;
  if (authorised) c.proven = true;
  c.scan = http::RequestScan{};
  c.state = State::Busy;
  c.deadline = Time::max();
  setInterest(c, kWaitNone);
  ++c.served;
  const bool closeAfter = !authorised || c.peerDone || c.served >= http::kMaxRequestsPerConnection;
  calls_.post([this, id = c.id, request = std::move(request), ip = c.peerIp, port = c.peerPort, closeAfter]() mutable {
    runCall(id, std::move(request), std::move(ip), port, closeAfter);
  });
}

// On a call thread.
void ConnectionLoop::runCall(uint64_t conn, std::string request, std::string peerIp, int peerPort, bool closeAfter) {
  Finished f;
  f.conn = conn;
  f.answer = handler_.answer(LoopCall{request, std::move(peerIp), peerPort, closeAfter || closing_});
  {
    std::lock_guard<std::mutex> lock(mu_);
    finished_.push_back(std::move(f));
  }
  poller_->wake();
}

void ConnectionLoop::take(Finished f, Time now) {
  auto it = conns_.find(f.conn);
  if (it == conns_.end() || (f.answer.stream && stopping_)) {
    dropStream(f.answer.stream);
    if (it != conns_.end()) drop(f.conn);
    return;
  }
  Connection& c = *it->second;
  c.out.append(f.answer.bytes);
  if (f.answer.stream) {
    c.state = State::Stream;
    c.sub = std::move(f.answer.stream);
    c.nextPing = now + limits_.streamPing;
    const uint64_t id = c.id;
    c.sub->setWaker([this, id] {
      std::lock_guard<std::mutex> lock(mu_);
      streamsToFeed_.push_back(id);
      poller_->wake();
    });
    if (!feed(c)) return;  // what arrived since the stream's call subscribed
  } else {
    c.state = State::Writing;
    c.closeWhenWritten = f.answer.close || stopping_;
  }
  c.deadline = now + limits_.stalledWrite;
  write(c, now);
}

// Moves a stream's queued events into its output, in order.
bool ConnectionLoop::feed(Connection& c) {
  // A reader that has stopped reading is dropped as soon as its unsent
  // output passes the limit, without writing out the rest of its queue.
  const auto stalled = [&] { return c.out.size() - c.outSent > kMaxStreamBacklog; };
  for (const auto& e : c.sub->takeAll()) {
    c.out += http::chunk("event: " + e.name + "\ndata: " + e.jsonArg + "\n\n");
    if (stalled()) break;
  }
  if (stalled() || c.sub->overflowed()) {
    drop(c.id);
    return false;
  }
  if (c.sub->closed()) c.closeWhenWritten = true;
  return true;
}

void ConnectionLoop::write(Connection& c, Time now) {
  const uint64_t id = c.id;
  while (c.outSent < c.out.size()) {
    const sockets::Io r = sockets::send(c.socket, c.out.data() + c.outSent, c.out.size() - c.outSent);
    if (r.kind == sockets::Io::Moved) {
      c.outSent += r.bytes;
      c.deadline = now + limits_.stalledWrite;
      continue;
    }
    if (r.kind == sockets::Io::WouldBlock) break;
    drop(id);
    return;
  }
  if (c.outSent < c.out.size()) {
    // A stream read slowly may never be written out whole: what has gone
    // must not stay in memory until it is.
    if (c.outSent >= kCompactAfter) {
      c.out.erase(0, c.outSent);
      c.outSent = 0;
    }
    setInterest(c, c.state == State::Stream ? kWaitRead | kWaitWrite : kWaitWrite);
    return;
  }
  if (c.out.capacity() > kCompactAfter) {
    std::string().swap(c.out);  // a large answer's buffer is not kept for the next one
  } else {
    c.out.clear();
  }
  c.outSent = 0;
  if (c.state == State::Stream) {
    if (c.closeWhenWritten) {
      drop(id);
      return;
    }
    c.deadline = Time::max();
    setInterest(c, kWaitRead);
  } else if (c.state == State::Writing) {
    answered(c, now);
  }
}

void ConnectionLoop::answered(Connection& c, Time now) {
  if (c.closeWhenWritten || stopping_) {
    if (stopping_) {
      drop(c.id);
      return;
    }
    // Closing at once while the client's bytes sit unread would reset the
    // connection and could cost it the answer; read until it closes.
    sockets::shutdownWrite(c.socket);
    c.state = State::Draining;
    c.in.clear();
    c.deadline = now + kLinger;
    setInterest(c, kWaitRead);
    return;
  }
  c.state = State::Reading;
  c.since = now;
  c.deadline = now + limits_.idle;
  setInterest(c, kWaitRead);
  if (!c.in.empty()) scan(c, now);  // a request sent before this answer went out
}

void ConnectionLoop::setInterest(Connection& c, unsigned interest) {
  if (c.interest == interest) return;
  poller_->modify(c.socket, c.id, interest);
  c.interest = interest;
}

void ConnectionLoop::drop(uint64_t id) {
  auto it = conns_.find(id);
  if (it == conns_.end()) return;
  Connection& c = *it->second;
  poller_->remove(c.socket);
  sockets::close(c.socket);
  if (c.sub) {
    c.sub->setWaker({});
    dropStream(c.sub);
  }
  conns_.erase(it);
}

void ConnectionLoop::dropStream(const std::shared_ptr<EventHub::Subscription>& sub) {
  if (!sub) return;
  hub_.unsubscribe(sub);
  --streams_;
}

void ConnectionLoop::onTimers(Time now) {
  if (now >= acceptAgainAt_ && listener_ != kNoSocket) {
    acceptAgainAt_ = Time::max();
    poller_->modify(listener_, kListenKey, kWaitRead);
  }
  std::vector<uint64_t> expired, ping;
  for (const auto& [id, c] : conns_) {
    if (now >= c->deadline) {
      expired.push_back(id);
    } else if (c->state == State::Stream && now >= c->nextPing) {
      ping.push_back(id);
    }
  }
  // A request not whole in time, an idle connection, a reader that takes
  // nothing: all are closed without a word.
  for (uint64_t id : expired) drop(id);
  for (uint64_t id : ping) {
    Connection& c = *conns_.at(id);
    c.nextPing = now + limits_.streamPing;
    if (c.outSent == c.out.size()) c.deadline = now + limits_.stalledWrite;
    c.out += http::chunk(": ping\n\n");
    write(c, now);
  }
}

std::chrono::milliseconds ConnectionLoop::waitTime(Time now) const {
  Time next = std::min(acceptAgainAt_, stopping_ ? stopBy_ : Time::max());
  for (const auto& [id, c] : conns_) next = std::min({next, c->deadline, c->nextPing});
  if (next == Time::max()) return std::chrono::milliseconds(-1);
  if (next <= now) return std::chrono::milliseconds(0);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
  return std::chrono::milliseconds(std::min<long long>(ms, 60'000));
}

}  // namespace ls
