#include "app/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/dispatcher.h"
#include "app/event_hub.h"
#include "common/secure_random.h"

namespace ls {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenBacklog = 1024;  // a page opening many connections at once must not meet resets
constexpr size_t kMaxHeadBytes = 64 * 1024;
constexpr size_t kMaxBodyBytes = 64u << 20;
// A request without the token is refused whatever it carries, so its body
// need not be held: this bounds what anonymous clients can make us buffer.
constexpr size_t kMaxAnonymousBodyBytes = 64 * 1024;
constexpr size_t kMaxChunkLine = 1024;
constexpr size_t kMaxStreamBacklog = 8u << 20;  // unread events of one stream
constexpr size_t kCompactAfter = 256 * 1024;
constexpr size_t kReadBytesPerTurn = 1u << 20;  // one busy client must not hog the loop
constexpr size_t kMaxRequestsPerConnection = 1000;
constexpr size_t kMaxRanges = 4;
constexpr auto kLinger = std::chrono::seconds(1);
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

bool constantTimeEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string cookieValue(const std::string& header, const std::string& name) {
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    std::string part = header.substr(pos, end - pos);
    size_t b = part.find_first_not_of(' ');
    if (b != std::string::npos) part = part.substr(b);
    if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
    pos = end + 1;
  }
  return {};
}

constexpr char kForbidden[] = "{\"error\":\"forbidden\"}";

void refuse(httplib::Response& res) {
  res.status = 403;
  res.set_content(kForbidden, "application/json; charset=utf-8");
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool isTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Several ranges make httplib build one answer of many parts, each a copy of
// its span. A reader needs a few disjoint ones at most; anything else is
// refused. A suffix range ("-500") may land anywhere, so it is only taken
// alone.
bool acceptableRanges(const httplib::Ranges& ranges) {
  if (ranges.size() <= 1) return true;
  if (ranges.size() > kMaxRanges) return false;
  std::vector<std::pair<ssize_t, ssize_t>> spans;
  for (const auto& [first, last] : ranges) {
    if (first < 0) return false;
    spans.emplace_back(first, last < 0 ? std::numeric_limits<ssize_t>::max() : last);
  }
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first <= spans[i - 1].second) return false;
  }
  return true;
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    default: return "Error";
  }
}

// An answer the connection loop gives by itself, before any handler runs.
std::string loopAnswer(int status) {
  const bool json = status == 403;
  const std::string body = json ? kForbidden : reasonPhrase(status);
  return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
         "\r\nContent-Type: " + (json ? "application/json" : "text/plain") +
         "; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n\r\n" + body;
}

std::string chunk(std::string_view data) {
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  std::string out = size;
  out.append(data);
  out += "\r\n";
  return out;
}

// What a handler tells the connection loop beyond its answer. One per
// request, reached through the call thread that runs the request.
struct Exchange {
  bool rangesRefused = false;
  std::shared_ptr<EventHub::Subscription> stream;  // the connection turns into this event stream
  httplib::Headers streamHeaders;
};
thread_local Exchange* tExchange = nullptr;

// A request that has arrived whole, read by httplib from memory; its answer
// is collected the same way and written out by the connection loop.
class MemoryStream final : public httplib::Stream {
 public:
  MemoryStream(std::string_view request, std::string& answer, std::string peerIp, int peerPort, int localPort)
      : in_(request), out_(answer), peerIp_(std::move(peerIp)), peerPort_(peerPort), localPort_(localPort) {}
  bool is_readable() const override { return pos_ < in_.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    size = std::min(size, in_.size() - pos_);
    std::memcpy(ptr, in_.data() + pos_, size);
    pos_ += size;
    return static_cast<ssize_t>(size);
  }
  ssize_t write(const char* ptr, size_t size) override {
    out_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = peerIp_;
    port = peerPort_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = localPort_;
  }
  socket_t socket() const override { return INVALID_SOCKET; }  // no socket behind it

 private:
  std::string_view in_;
  size_t pos_ = 0;
  std::string& out_;
  std::string peerIp_;
  int peerPort_;
  int localPort_;
};

// Where one request ends, worked out as its bytes arrive. The framing rules
// are stricter than httplib's parser, so that both always agree on where a
// request ends: anything ambiguous is refused and the connection closed.
struct RequestScan {
  bool begun = false;     // some of it has arrived
  size_t searchFrom = 0;  // where to go on looking for the end of the head
  size_t headEnd = 0;     // 0 while the head is incomplete
  bool chunked = false;
  uint64_t bodyLength = 0;
  uint64_t bodyLimit = 0;
  size_t nextChunk = 0;  // chunked: where the next size line starts
  uint64_t chunkedSoFar = 0;
  bool authorised = false;  // its head carries the token
  bool wantsContinue = false;
  bool continueSent = false;
};

struct ScanResult {
  enum Kind { More, Whole, Refuse } kind = More;
  size_t length = 0;  // Whole: bytes of the request
  int status = 0;     // Refuse: the answer's status
};

ScanResult refusal(int status) { return {ScanResult::Refuse, 0, status}; }

// `authorised`: whether a token header and a cookie header carry the token.
ScanResult scanRequest(const std::string& in, RequestScan& s,
                       const std::function<bool(const std::string&, const std::string&)>& authorised) {
  if (s.headEnd == 0) {
    const size_t end = in.find("\r\n\r\n", s.searchFrom);
    if (end == std::string::npos) {
      if (in.size() > kMaxHeadBytes) return refusal(431);
      s.searchFrom = in.size() > 3 ? in.size() - 3 : 0;
      return {};
    }
    if (end + 4 > kMaxHeadBytes) return refusal(431);
    const std::string_view head(in.data(), end + 2);  // each line with its CRLF
    for (size_t i = 0; i < head.size(); ++i) {
      const char c = head[i];
      // Lone CR or LF would split lines differently in httplib's reader.
      if (c == '\0' || (c == '\r' && head[i + 1] != '\n') || (c == '\n' && (i == 0 || head[i - 1] != '\r'))) {
        return refusal(400);
      }
    }
    size_t pos = head.find("\r\n");
    {
      const std::string_view line = head.substr(0, pos);
      const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
      if (sp1 == 0 || sp1 == std::string_view::npos || sp2 == sp1) return refusal(400);
      for (char c : line.substr(0, sp1)) {
        if (!isTokenChar(c)) return refusal(400);
      }
      const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
      const std::string_view version = line.substr(sp2 + 1);
      if (target.empty() || target.find(' ') != std::string_view::npos) return refusal(400);
      if (version != "HTTP/1.1" && version != "HTTP/1.0") return refusal(400);
    }
    bool haveLength = false, haveEncoding = false, haveToken = false, haveCookie = false;
    std::string token, cookie;
    for (pos += 2; pos < head.size();) {
      const size_t eol = head.find("\r\n", pos);
      const std::string_view line = head.substr(pos, eol - pos);
      pos = eol + 2;
      const size_t colon = line.find(':');
      if (colon == 0 || colon == std::string_view::npos) return refusal(400);
      const std::string_view name = line.substr(0, colon);
      for (char c : name) {
        if (!isTokenChar(c)) return refusal(400);
      }
      const std::string_view value = trimmed(line.substr(colon + 1));
      if (equalsNoCase(name, "Content-Length")) {
        if (haveLength || value.empty() || value.size() > 18) return refusal(400);
        for (char c : value) {
          if (c < '0' || c > '9') return refusal(400);
        }
        haveLength = true;
        s.bodyLength = std::stoull(std::string(value));
      } else if (equalsNoCase(name, "Transfer-Encoding")) {
        if (haveEncoding) return refusal(400);
        if (!equalsNoCase(value, "chunked")) return refusal(501);
        haveEncoding = true;
        s.chunked = true;
      } else if (equalsNoCase(name, "Expect")) {
        s.wantsContinue = equalsNoCase(value, "100-continue");
      } else if (equalsNoCase(name, "X-Lootsmith-Token") && !haveToken) {
        haveToken = true;
        token = value;
      } else if (equalsNoCase(name, "Cookie") && !haveCookie) {
        haveCookie = true;
        cookie = value;
      }
    }
    if (haveLength && haveEncoding) return refusal(400);
    const bool allowed = authorised(token, cookie);
    s.authorised = allowed;
    s.bodyLimit = allowed ? kMaxBodyBytes : kMaxAnonymousBodyBytes;
    if (s.bodyLength > s.bodyLimit) return refusal(allowed ? 413 : 403);
    s.headEnd = end + 4;
    s.nextChunk = s.headEnd;
  }

  if (!s.chunked) {
    const uint64_t length = s.headEnd + s.bodyLength;
    if (in.size() < length) return {};
    return {ScanResult::Whole, static_cast<size_t>(length), 0};
  }
  // Size lines and line ends around tiny chunks must not be a way round the
  // body limit either.
  if (in.size() - s.headEnd > s.bodyLimit + s.bodyLimit / 2 + kMaxHeadBytes) {
    return refusal(s.bodyLimit == kMaxBodyBytes ? 413 : 403);
  }
  for (;;) {
    const size_t at = s.nextChunk;
    const size_t eol = in.find("\r\n", at);
    if (eol == std::string::npos) {
      if (in.size() - at > kMaxChunkLine) return refusal(400);
      return {};
    }
    if (eol - at > kMaxChunkLine) return refusal(400);
    uint64_t size = 0;
    size_t i = at;
    for (; i < eol && std::isxdigit(static_cast<unsigned char>(in[i])); ++i) {
      if (i - at >= 15) return refusal(400);
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(in[i])));
      size = size * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    if (i == at || (i < eol && in[i] != ';')) return refusal(400);
    if (s.chunkedSoFar + size > s.bodyLimit) return refusal(s.bodyLimit == kMaxBodyBytes ? 413 : 403);
    if (size == 0) {  // the last chunk; trailer fields are not taken
      if (in.size() < eol + 4) return {};
      if (in.compare(eol + 2, 2, "\r\n") != 0) return refusal(400);
      return {ScanResult::Whole, eol + 4, 0};
    }
    const size_t dataEnd = eol + 2 + static_cast<size_t>(size);
    if (in.size() < dataEnd + 2) return {};
    if (in.compare(dataEnd, 2, "\r\n") != 0) return refusal(400);
    s.chunkedSoFar += size;
    s.nextChunk = dataEnd + 2;
  }
}

// Threads for calls, started as calls need them up to a bound. A call may
// wait in its operation for a long time (a dialog, a file that is a pipe),
// so shutting down waits for them only up to a deadline.
class CallPool {
 public:
  explicit CallPool(size_t maxThreads) : max_(std::max<size_t>(maxThreads, 1)) {}
  ~CallPool() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stopping_ = true;
    }
    work_.notify_all();
    for (auto& t : threads_) t.join();
  }
  CallPool(const CallPool&) = delete;
  CallPool& operator=(const CallPool&) = delete;

  void post(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(mu_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() > idle_ && threads_.size() < max_ && !stopping_) {
      ++live_;
      threads_.emplace_back([this] { work(); });
    } else {
      work_.notify_one();
    }
  }
  // Lets the threads end once the queue is empty, waiting until `deadline`.
  // True when every thread has ended.
  bool finish(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mu_);
    stopping_ = true;
    work_.notify_all();
    if (!ended_.wait_until(lock, deadline, [this] { return live_ == 0; })) return false;
    std::vector<std::thread> threads = std::move(threads_);
    threads_.clear();
    lock.unlock();
    for (auto& t : threads) t.join();
    return true;
  }

 private:
  void work() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      ++idle_;
      work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) break;
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
    --live_;
    ended_.notify_all();
  }

  const size_t max_;
  std::mutex mu_;
  std::condition_variable work_, ended_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0, live_ = 0;
  bool stopping_ = false;
};

}  // namespace

// httplib's request parsing and routing, fed from memory.
class BackendServer::Router : public httplib::Server {
 public:
  using httplib::Server::process_request;
};

class BackendServer::Loop {
 public:
  Loop(BackendServer& owner, ServerLimits limits) : owner_(owner), limits_(limits), calls_(limits.maxCallThreads) {}
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  int bind(int port);
  void run();
  bool stop();
  // A place for one more event stream, if there is one.
  bool admitStream();

 private:
  enum class State {
    Reading,   // waiting for or receiving a request
    Busy,      // its request is with a call thread
    Writing,   // writing an answer
    Stream,    // an event stream
    Draining,  // answered and closing: reads what the client still sends
  };
  struct Connection {
    uint64_t id = 0;
    int fd = -1;
    std::string peerIp;
    int peerPort = 0;
    State state = State::Reading;
    uint32_t interest = 0;
    bool proven = false;  // has sent a whole request with the token
    bool peerDone = false;  // the client has closed its side
    size_t served = 0;
    Clock::time_point since;  // opened, or became idle
    Clock::time_point deadline = Clock::time_point::max();
    std::string in;
    RequestScan scan;
    std::string out;
    size_t outSent = 0;
    bool closeWhenWritten = false;
    std::shared_ptr<EventHub::Subscription> sub;
    Clock::time_point nextPing = Clock::time_point::max();
  };
  // A call thread's result for one connection.
  struct Finished {
    uint64_t conn = 0;
    std::string answer;
    bool close = false;
    std::shared_ptr<EventHub::Subscription> stream;
  };
  static constexpr uint64_t kListenId = 0, kWakeId = 1;

  void wake();
  void accept(Clock::time_point now);
  bool evictOne();
  void onEvent(Connection& c, uint32_t events, Clock::time_point now);
  void readFrom(Connection& c);
  void scan(Connection& c, Clock::time_point now);
  void dispatch(Connection& c, size_t length);
  void runCall(uint64_t conn, std::string request, std::string peerIp, int peerPort, bool closeAfter);
  void take(Finished f, Clock::time_point now);
  // False when it had to close the connection.
  bool feed(Connection& c);
  void write(Connection& c, Clock::time_point now);
  void answered(Connection& c, Clock::time_point now);
  void setInterest(Connection& c, uint32_t interest);
  void drop(uint64_t id);
  void dropStream(const std::shared_ptr<EventHub::Subscription>& sub);
  void beginStopping();
  void onTimers(Clock::time_point now);
  int waitMillis(Clock::time_point now) const;

  BackendServer& owner_;
  const ServerLimits limits_;
  int listenFd_ = -1, epollFd_ = -1, wakeFd_ = -1;

  // Loop thread only.
  std::unordered_map<uint64_t, std::unique_ptr<Connection>> conns_;
  uint64_t nextId_ = 2;
  bool stopping_ = false;
  Clock::time_point stopBy_ = Clock::time_point::max();
  Clock::time_point acceptAgainAt_ = Clock::time_point::max();

  // Shared with call threads, event emitters and stop().
  std::mutex mu_;
  std::condition_variable runEnded_;
  std::vector<Finished> finished_;
  std::vector<uint64_t> streamsToFeed_;
  bool stopRequested_ = false;
  Clock::time_point graceEnd_;
  bool running_ = false;
  std::atomic<bool> closing_{false};  // answers now say Connection: close
  std::atomic<size_t> streams_{0};

  CallPool calls_;  // last: its threads end before the rest goes
};

BackendServer::Loop::~Loop() {
  stop();
  calls_.finish(Clock::time_point::max());
  for (auto& f : finished_) dropStream(f.stream);
  if (listenFd_ >= 0) ::close(listenFd_);
  if (epollFd_ >= 0) ::close(epollFd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

int BackendServer::Loop::bind(int port) {
  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (epollFd_ < 0 || wakeFd_ < 0 || listenFd_ < 0) return -1;
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, kListenBacklog) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return -1;
  }
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kListenId;
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &ev);
  ev.data.u64 = kWakeId;
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &ev);
  return ntohs(addr.sin_port);
}

bool BackendServer::Loop::admitStream() {
  size_t n = streams_.load();
  do {
    if (n >= limits_.maxEventStreams) return false;
  } while (!streams_.compare_exchange_weak(n, n + 1));
  return true;
}

void BackendServer::Loop::wake() {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void BackendServer::Loop::run() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (stopRequested_ || listenFd_ < 0) return;
    running_ = true;
  }
  epoll_event events[64];
  for (;;) {
    Clock::time_point now = Clock::now();
    if (stopping_ && (conns_.empty() || now >= stopBy_)) break;
    const int n = ::epoll_wait(epollFd_, events, 64, waitMillis(now));
    now = Clock::now();
    for (int i = 0; i < n; ++i) {
      const uint64_t id = events[i].data.u64;
      if (id == kListenId) {
        accept(now);
      } else if (id == kWakeId) {
        uint64_t count;
        [[maybe_unused]] ssize_t r = ::read(wakeFd_, &count, sizeof count);
      } else if (auto it = conns_.find(id); it != conns_.end()) {
        onEvent(*it->second, events[i].events, now);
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
    onTimers(Clock::now());
  }
  std::vector<uint64_t> ids;
  for (const auto& [id, c] : conns_) ids.push_back(id);
  for (uint64_t id : ids) drop(id);
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    listenFd_ = -1;
  }
  std::lock_guard<std::mutex> lock(mu_);
  running_ = false;
  runEnded_.notify_all();
}

bool BackendServer::Loop::stop() {
  Clock::time_point graceEnd;
  {
    std::unique_lock<std::mutex> lock(mu_);
    if (!stopRequested_) {
      stopRequested_ = true;
      closing_ = true;
      graceEnd_ = Clock::now() + limits_.shutdownGrace;
    }
    graceEnd = graceEnd_;
    if (wakeFd_ >= 0) wake();
    // The loop ends by the grace deadline at the latest: it never blocks
    // but in epoll_wait.
    runEnded_.wait(lock, [this] { return !running_; });
  }
  return calls_.finish(graceEnd);
}

void BackendServer::Loop::beginStopping() {
  stopping_ = true;
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopBy_ = graceEnd_;
  }
  ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
  ::close(listenFd_);
  listenFd_ = -1;
  // Only connections with a call in flight, or its answer on the way, stay.
  std::vector<uint64_t> idle;
  for (const auto& [id, c] : conns_) {
    if (c->state != State::Busy && c->state != State::Writing) idle.push_back(id);
  }
  for (uint64_t id : idle) drop(id);
}

void BackendServer::Loop::accept(Clock::time_point now) {
  for (;;) {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        if (evictOne()) continue;
        // Nothing to give up: leave the rest in the backlog for a moment.
        epoll_event ev{};
        ev.data.u64 = kListenId;
        ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, listenFd_, &ev);
        acceptAgainAt_ = now + kAcceptPause;
      }
      return;
    }
    if (conns_.size() >= limits_.maxConnections && !evictOne()) {
      ::close(fd);
      continue;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // answers and events go out whole
    auto c = std::make_unique<Connection>();
    c->id = nextId_++;
    c->fd = fd;
    char ip[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
    c->peerIp = ip;
    c->peerPort = ntohs(peer.sin_port);
    c->since = now;
    c->deadline = now + limits_.requestHead;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = c->id;
    if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev) != 0) {
      ::close(fd);
      continue;
    }
    c->interest = EPOLLIN;
    conns_.emplace(c->id, std::move(c));
  }
}

// Makes room for a new connection by closing the one that has waited longest
// without sending a whole request with the token, or an idle one.
// Connections with a call in flight, an answer on the way or an event stream
// are kept.
bool BackendServer::Loop::evictOne() {
  Connection* oldest = nullptr;
  for (const auto& [id, c] : conns_) {
    const bool evictable = c->state == State::Draining ||
                           (c->state == State::Reading && (!c->proven || c->in.empty()));
    if (evictable && (!oldest || std::tie(c->since, c->id) < std::tie(oldest->since, oldest->id))) oldest = c.get();
  }
  if (!oldest) return false;
  drop(oldest->id);
  return true;
}

void BackendServer::Loop::onEvent(Connection& c, uint32_t events, Clock::time_point now) {
  const uint64_t id = c.id;
  if (events & EPOLLIN) {
    readFrom(c);
    if (c.state == State::Reading) {
      scan(c, now);
    } else if (c.peerDone && (c.state == State::Stream || c.state == State::Draining)) {
      drop(id);
      return;
    }
    if (!conns_.count(id)) return;
  }
  if (events & (EPOLLERR | EPOLLHUP)) {
    drop(id);
    return;
  }
  if (events & EPOLLOUT) write(c, now);
}

void BackendServer::Loop::readFrom(Connection& c) {
  // Past a whole request nothing more is read until it is answered; a stream
  // or a closing connection only watches for the client going away.
  const bool keep = c.state == State::Reading;
  char buf[64 * 1024];
  for (size_t total = 0; total < kReadBytesPerTurn;) {
    const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n > 0) {
      if (keep) c.in.append(buf, static_cast<size_t>(n));
      total += static_cast<size_t>(n);
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) c.peerDone = true;
    if (n < 0 && errno == EINTR) continue;
    break;
  }
}

void BackendServer::Loop::scan(Connection& c, Clock::time_point now) {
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
  const ScanResult r = scanRequest(c.in, c.scan, [this](const std::string& token, const std::string& cookie) {
    return owner_.presentsToken(token, cookie);
  });
  if (r.kind == ScanResult::Refuse) {
    c.in.clear();
    c.out = loopAnswer(r.status);
    c.outSent = 0;
    c.closeWhenWritten = true;
    c.state = State::Writing;
    c.deadline = now + limits_.stalledWrite;
    write(c, now);
    return;
  }
  if (r.kind == ScanResult::Whole) {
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
      static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
      [[maybe_unused]] ssize_t n = ::send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
    }
  }
}

void BackendServer::Loop::dispatch(Connection& c, size_t length) {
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
  c.scan = RequestScan{};
  c.state = State::Busy;
  c.deadline = Clock::time_point::max();
  setInterest(c, 0);
  ++c.served;
  const bool closeAfter = !authorised || c.peerDone || c.served >= kMaxRequestsPerConnection;
  calls_.post([this, id = c.id, request = std::move(request), ip = c.peerIp, port = c.peerPort, closeAfter]() mutable {
    runCall(id, std::move(request), std::move(ip), port, closeAfter);
  });
}

// On a call thread.
void BackendServer::Loop::runCall(uint64_t conn, std::string request, std::string peerIp, int peerPort,
                                  bool closeAfter) {
  Finished f;
  f.conn = conn;
  Exchange exchange;
  tExchange = &exchange;
  bool closeConnection = closeAfter || closing_;
  bool connectionClosed = false;
  bool ok = false;
  try {
    MemoryStream strm(request, f.answer, std::move(peerIp), peerPort, owner_.port_);
    ok = owner_.router_->process_request(strm, closeConnection, connectionClosed, [&exchange](httplib::Request& req) {
      if (!acceptableRanges(req.ranges)) {
        exchange.rangesRefused = true;
        req.ranges.clear();
      }
    });
  } catch (...) {
    ok = false;
  }
  tExchange = nullptr;
  // httplib answers "Expect: 100-continue" with an interim answer of its own,
  // but the body is here already: the loop sent one when it was wanted.
  static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  if (std::string_view(f.answer).substr(0, kContinue.size()) == kContinue) f.answer.erase(0, kContinue.size());
  f.close = !ok || closeConnection || connectionClosed;
  if (exchange.stream) {
    // httplib's answer is dropped: the loop writes the stream's head itself
    // and keeps the connection.
    f.answer = "HTTP/1.1 200 OK\r\n";
    for (const auto& [name, value] : exchange.streamHeaders) f.answer += name + ": " + value + "\r\n";
    f.answer += "Transfer-Encoding: chunked\r\n\r\n";
    f.answer += chunk(": connected\n\n");
    f.stream = std::move(exchange.stream);
    f.close = false;
  }
  {
    std::lock_guard<std::mutex> lock(mu_);
    finished_.push_back(std::move(f));
  }
  wake();
}

void BackendServer::Loop::take(Finished f, Clock::time_point now) {
  auto it = conns_.find(f.conn);
  if (it == conns_.end() || (f.stream && stopping_)) {
    dropStream(f.stream);
    if (it != conns_.end()) drop(f.conn);
    return;
  }
  Connection& c = *it->second;
  c.out.append(f.answer);
  if (f.stream) {
    c.state = State::Stream;
    c.sub = std::move(f.stream);
    c.nextPing = now + limits_.streamPing;
    const uint64_t id = c.id;
    c.sub->setWaker([this, id] {
      std::lock_guard<std::mutex> lock(mu_);
      streamsToFeed_.push_back(id);
      wake();
    });
    if (!feed(c)) return;  // what arrived since the stream's call subscribed
  } else {
    c.state = State::Writing;
    c.closeWhenWritten = f.close || stopping_;
  }
  c.deadline = now + limits_.stalledWrite;
  write(c, now);
}

// Moves a stream's queued events into its output, in order.
bool BackendServer::Loop::feed(Connection& c) {
  // A reader that has stopped reading is dropped as soon as its unsent
  // output passes the limit, without writing out the rest of its queue.
  const auto stalled = [&] { return c.out.size() - c.outSent > kMaxStreamBacklog; };
  for (const auto& e : c.sub->takeAll()) {
    c.out += chunk("event: " + e.name + "\ndata: " + e.jsonArg + "\n\n");
    if (stalled()) break;
  }
  if (stalled() || c.sub->overflowed()) {
    drop(c.id);
    return false;
  }
  if (c.sub->closed()) c.closeWhenWritten = true;
  return true;
}

void BackendServer::Loop::write(Connection& c, Clock::time_point now) {
  const uint64_t id = c.id;
  while (c.outSent < c.out.size()) {
    const ssize_t n = ::send(c.fd, c.out.data() + c.outSent, c.out.size() - c.outSent, MSG_NOSIGNAL);
    if (n > 0) {
      c.outSent += static_cast<size_t>(n);
      c.deadline = now + limits_.stalledWrite;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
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
    setInterest(c, c.state == State::Stream ? EPOLLIN | EPOLLOUT : EPOLLOUT);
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
    c.deadline = Clock::time_point::max();
    setInterest(c, EPOLLIN);
  } else if (c.state == State::Writing) {
    answered(c, now);
  }
}

void BackendServer::Loop::answered(Connection& c, Clock::time_point now) {
  if (c.closeWhenWritten || stopping_) {
    if (stopping_) {
      drop(c.id);
      return;
    }
    // Closing at once while the client's bytes sit unread would reset the
    // connection and could cost it the answer; read until it closes.
    ::shutdown(c.fd, SHUT_WR);
    c.state = State::Draining;
    c.in.clear();
    c.deadline = now + kLinger;
    setInterest(c, EPOLLIN);
    return;
  }
  c.state = State::Reading;
  c.since = now;
  c.deadline = now + limits_.idle;
  setInterest(c, EPOLLIN);
  if (!c.in.empty()) scan(c, now);  // a request sent before this answer went out
}

void BackendServer::Loop::setInterest(Connection& c, uint32_t interest) {
  if (c.interest == interest) return;
  epoll_event ev{};
  ev.events = interest;
  ev.data.u64 = c.id;
  ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &ev);
  c.interest = interest;
}

void BackendServer::Loop::drop(uint64_t id) {
  auto it = conns_.find(id);
  if (it == conns_.end()) return;
  Connection& c = *it->second;
  ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, c.fd, nullptr);
  ::close(c.fd);
  if (c.sub) {
    c.sub->setWaker({});
    dropStream(c.sub);
  }
  conns_.erase(it);
}

void BackendServer::Loop::dropStream(const std::shared_ptr<EventHub::Subscription>& sub) {
  if (!sub) return;
  owner_.hub_.unsubscribe(sub);
  --streams_;
}

void BackendServer::Loop::onTimers(Clock::time_point now) {
  if (now >= acceptAgainAt_ && listenFd_ >= 0) {
    acceptAgainAt_ = Clock::time_point::max();
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kListenId;
    ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, listenFd_, &ev);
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
    c.out += chunk(": ping\n\n");
    write(c, now);
  }
}

int BackendServer::Loop::waitMillis(Clock::time_point now) const {
  Clock::time_point next = std::min(acceptAgainAt_, stopping_ ? stopBy_ : Clock::time_point::max());
  for (const auto& [id, c] : conns_) next = std::min({next, c->deadline, c->nextPing});
  if (next == Clock::time_point::max()) return -1;
  if (next <= now) return 0;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
  return static_cast<int>(std::min<long long>(ms, 60'000));
}

std::string newSessionToken() {
  std::string t = secureRandomHex(32);
  if (t.empty()) throw std::runtime_error("the secure random source failed");
  return t;
}

BackendServer::BackendServer(App& app, const Dispatcher& dispatcher, EventHub& hub, PageFiles page, std::string token,
                             ServerLimits limits)
    : app_(app), dispatcher_(dispatcher), hub_(hub), page_(std::move(page)), token_(std::move(token)),
      router_(std::make_unique<Router>()), loop_(std::make_unique<Loop>(*this, limits)) {
  router_->set_payload_max_length(kMaxBodyBytes);
  // Only the advertised values: the connection loop keeps these bounds itself.
  const auto idleSeconds = std::chrono::duration_cast<std::chrono::seconds>(limits.idle).count();
  router_->set_keep_alive_timeout(std::max<time_t>(1, idleSeconds));
  router_->set_keep_alive_max_count(kMaxRequestsPerConnection);
  setUpRoutes();
}

BackendServer::~BackendServer() {
  stop();
  loop_.reset();  // waits for call threads, which use the router
}

int BackendServer::bind(int port) {
  port_ = loop_->bind(port);
  return port_;
}

void BackendServer::run() { loop_->run(); }

bool BackendServer::stop() {
  hub_.closeAll();
  return loop_->stop();
}

std::string BackendServer::startAddress() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + token_;
}

bool BackendServer::presentsToken(const std::string& tokenHeader, const std::string& cookieHeader) const {
  std::string presented = tokenHeader;
  if (presented.empty()) presented = cookieValue(cookieHeader, "lootsmith_token_" + std::to_string(port_));
  return constantTimeEqual(presented, token_);
}

const PageFile* BackendServer::pageFile(const std::string& path) const {
  for (const auto& f : page_) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

void BackendServer::setUpRoutes() {
  auto& s = *router_;
  const std::string cookieName = "lootsmith_token_";

  // httplib's own answer to an exception puts its text in a header, and such
  // a text may quote what the request sent.
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(R"({"error":"内部错误"})", "application/json; charset=utf-8");
  });

  s.set_pre_routing_handler([this, cookieName](const httplib::Request& req, httplib::Response& res) {
    using HR = httplib::Server::HandlerResponse;
    const std::string p = std::to_string(port_);
    // DNS rebinding: only our own address names are accepted.
    const std::string host = req.get_header_value("Host");
    if (host != "127.0.0.1:" + p && host != "localhost:" + p) {
      refuse(res);
      return HR::Handled;
    }
    // Cross-origin requests are refused outright (no CORS).
    const std::string origin = req.get_header_value("Origin");
    if (!origin.empty() && origin != "http://127.0.0.1:" + p && origin != "http://localhost:" + p) {
      refuse(res);
      return HR::Handled;
    }
    const std::string site = req.get_header_value("Sec-Fetch-Site");
    if (!site.empty() && site != "same-origin" && site != "none") {
      refuse(res);
      return HR::Handled;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    const std::string name = cookieName + p;
    if (req.method == "GET" && req.path == "/" && req.has_param("token")) {
      if (!constantTimeEqual(req.get_param_value("token"), token_)) {
        refuse(res);
        return HR::Handled;
      }
      res.set_header("Set-Cookie", name + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict");
      res.set_redirect("/", 303);
      return HR::Handled;
    }
    if (!presentsToken(req.get_header_value("X-Lootsmith-Token"), req.get_header_value("Cookie"))) {
      refuse(res);
      return HR::Handled;
    }
    if (tExchange && tExchange->rangesRefused) {
      res.status = 416;
      const PageFile* f = pageFile(req.path == "/" ? "/index.html" : req.path);
      if (f) res.set_header("Content-Range", "bytes */" + std::to_string(f->data.size()));
      res.set_content("range not satisfiable", "text/plain; charset=utf-8");
      return HR::Handled;
    }
    return HR::Unhandled;
  });

  s.Post(R"(/api/([A-Za-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
    CallOutcome out = dispatcher_.call(app_, req.matches[1], req.body);
    res.status = out.httpStatus;
    // Moved, not copied as set_content would: an answer can run to megabytes.
    res.body = std::move(out.body);
    res.set_header("Content-Type", "application/json; charset=utf-8");
  });

  // The connection loop takes the stream over once this returns: events
  // queued from here on go out in order, and no thread waits on the stream.
  s.Get("/events", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Accel-Buffering", "no");
    if (req.method == "HEAD" || !tExchange) {
      res.set_header("Content-Type", "text/event-stream");
      return;
    }
    if (!loop_->admitStream()) {
      res.status = 503;
      res.set_header("Retry-After", "5");
      res.set_content("too many event streams", "text/plain; charset=utf-8");
      return;
    }
    tExchange->stream = hub_.subscribe();
    tExchange->streamHeaders = res.headers;
    tExchange->streamHeaders.emplace("Content-Type", "text/event-stream");
  });

  s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.path == "/" ? "/index.html" : req.path;
    if (const PageFile* f = pageFile(path)) {
      res.set_content(std::string(f->data), std::string(f->contentType));
      if (path == "/index.html") {
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
                       "media-src 'self'; connect-src 'self'; frame-ancestors 'none'");
      }
      return;
    }
    res.status = 404;
    res.set_content("not found", "text/plain; charset=utf-8");
  });
}

}  // namespace ls
