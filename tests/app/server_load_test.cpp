// Load on the loopback server: many calls at once, and the page's calls while
// other local clients hold connections (slow requests, idle event streams).
// Figures are printed; the assertions only catch starvation.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace ls {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using ServerLoadTest = test::ServerFixture;

// Fractional milliseconds on the steady clock, so setting the system time during a run cannot
// distort the figures.
double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

TEST_F(ServerLoadTest, SimultaneousCallsAreAllAnswered) {
  constexpr int kCalls = 200;
  // Holds every caller back until the last thread exists; without it the first calls would be over
  // before the last began and the load would be spread out.
  std::atomic<bool> go{false};
  std::atomic<int> ok{0}, failed{0};
  std::vector<std::thread> callers;
  for (int i = 0; i < kCalls; ++i) {
    callers.emplace_back([&] {
      while (!go) std::this_thread::yield();
      test::HttpTestClient c(port);
      c.setReadTimeout(std::chrono::seconds(10));
      // A dropped connection or a timeout leaves r empty and counts as failed. So does a 200 whose
      // body does not begin with {"result":, because an operation's error also travels under
      // status 200.
      auto r = c.post("/api/IsRunning", withToken(), "[]", "application/json");
      (r && r->status == 200 && r->body.rfind(R"({"result":)", 0) == 0 ? ok : failed)++;
    });
  }
  // Taken before the gate opens, so the figure leaves out creating the threads.
  const auto t0 = Clock::now();
  go = true;
  for (auto& t : callers) t.join();
  std::printf("[ figures ] %d simultaneous calls: %d ok, %d failed, %.0f ms in all\n", kCalls, ok.load(),
              failed.load(), msSince(t0));
  EXPECT_EQ(failed, 0);
}

TEST_F(ServerLoadTest, CallsAnswerWhileSlowClientsAndEventStreamsHoldConnections) {
  constexpr int kStreams = 100, kSlow = 100, kProbes = 10;
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";

  std::vector<std::unique_ptr<test::RawSocket>> streams;
  for (int i = 0; i < kStreams; ++i) {
    streams.push_back(std::make_unique<test::RawSocket>(port));
    streams.back()->send("GET /events HTTP/1.1\r\n" + hostAndToken() + "\r\n");
  }
  int streamsOpen = 0;
  // One deadline for all the streams together: a separate 3 s for each of 100 could add up to 5
  // minutes. Once it has passed, each remaining stream still gets 1 ms.
  const auto streamDeadline = Clock::now() + milliseconds(3000);
  for (auto& s : streams) {
    auto left = std::chrono::duration_cast<milliseconds>(streamDeadline - Clock::now());
    streamsOpen += s->readUntil(": connected", std::max(left, milliseconds(1))) ? 1 : 0;
  }

  // Slow clients without a token: each sends its request one byte a second.
  const std::string slowRequest = "POST /api/IsRunning HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\n[]";
  std::vector<std::unique_ptr<test::RawSocket>> slow;
  for (int i = 0; i < kSlow; ++i) slow.push_back(std::make_unique<test::RawSocket>(port));
  std::atomic<bool> stopDripping{false};
  // Each round sends the same single byte position to every slow socket. With a five-digit port
  // the request is 76 bytes long, so at about a second a round it is still incomplete while the
  // probes run.
  std::thread dripper([&] {
    for (size_t sent = 0; sent < slowRequest.size() && !stopDripping; ++sent) {
      for (auto& s : slow) s->send(slowRequest.substr(sent, 1));
      // The second is slept in ten slices so that the stop flag is noticed after about 100 ms.
      for (int i = 0; i < 10 && !stopDripping; ++i) std::this_thread::sleep_for(milliseconds(100));
    }
  });
  std::this_thread::sleep_for(milliseconds(1500));  // every slow client has begun its request

  std::vector<double> latencies;
  int answered = 0, unanswered = 0;
  // Three misses end the loop early, since each can cost the whole 2 s read timeout.
  for (int i = 0; i < kProbes && unanswered < 3; ++i) {
    test::HttpTestClient c(port);
    c.setReadTimeout(std::chrono::seconds(2));
    const auto t0 = Clock::now();
    auto r = c.post("/api/IsRunning", withToken(), "[]", "application/json");
    if (r && r->status == 200) {
      ++answered;
      latencies.push_back(msSince(t0));
    } else {
      ++unanswered;
    }
    std::this_thread::sleep_for(milliseconds(50));
  }
  stopDripping = true;
  // The thread uses slow and slowRequest by reference and must end before they do.
  dripper.join();

  std::sort(latencies.begin(), latencies.end());
  // With ten samples this is index 5, the sixth smallest. With none, both figures are 0 and the
  // check on unanswered is the one that fails.
  const double median = latencies.empty() ? 0 : latencies[latencies.size() / 2];
  const double worst = latencies.empty() ? 0 : latencies.back();
  std::printf(
      "[ figures ] %d/%d event streams open, %d slow clients; trivial call: %d answered, %d unanswered, "
      "median %.1f ms, worst %.1f ms\n",
      streamsOpen, kStreams, kSlow, answered, unanswered, median, worst);
  EXPECT_EQ(unanswered, 0);
  EXPECT_LT(worst, 2000.0);
}

}  // namespace
}  // namespace ls
