/*
 * Downloads one category page, retrying failures and giving up early where another try would not
 * help. fetchPage builds the request and makes up to three attempts; each goes through watchedGet,
 * which sends it on a second thread while the calling thread polls the clock and the caller's
 * token. An abort travels through a token private to the attempt, so giving up on a silent site
 * does not cancel the run.
 */
#include "translate/page_fetch.h"

#include <future>

#include "common/clock.h"
#include "common/version.h"
#include "workspace/config.h"
#include "workspace/paths.h"

namespace ls {
namespace {

// How often a request in flight looks at the clock and the cancellation.
constexpr std::chrono::milliseconds kWatchInterval{50};

struct Attempt {
  HttpResponse resp;
  std::string err;
  bool unreachable = false;
  bool silent = false;  // given up for want of an answer
};

// One request, watched: the wait is reported each second, and the request is
// aborted when the run is cancelled or the site stays silent too long.
Attempt watchedGet(HttpClient& http, const HttpRequest& req, const FetchTimings& t, const CancelToken& cancel,
                   const WaitReport& waiting) {
  static const SteadyTickClock steady;
  const TickClock& clock = t.clock ? *t.clock : steady;
  CancelToken abort;
  // Taken before the request leaves: whoever sees it arrive sees the wait begun.
  const auto start = clock.now();
  // The thread borrows `http`, `req` and `abort` by reference, so it must end before this function
  // returns; reply.get() below waits for that. An HttpError becomes a failed Attempt, while an
  // exception of another type would come out of get().
  auto reply = std::async(std::launch::async, [&http, &req, &abort]() -> Attempt {
    try {
      return {http.get(req, &abort), "", false, false};
    } catch (const HttpError& e) {
      return {{}, e.what(), e.unreachable(), false};
    }
  });
  int shown = 0;
  bool silent = false;
  while (reply.wait_for(kWatchInterval) != std::future_status::ready) {
    if (abort.cancelled()) continue;  // waiting for the client to let go
    if (cancel.cancelled()) {
      abort.cancel();
      continue;
    }
    const auto waited = clock.now() - start;
    if (waited >= t.silentLimit) {
      silent = true;
      abort.cancel();
      continue;
    }
    const int seconds = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(waited).count());
    // Each whole second is reported once: looks at 2010 ms and 2060 ms both give 2, and only the
    // first reports it.
    if (seconds > shown) {
      shown = seconds;
      if (waiting) waiting(seconds);
    }
  }
  Attempt got = reply.get();
  // Overrides whatever the aborted request returned, even an answer that came in at the last
  // moment.
  if (silent) {
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(t.silentLimit).count();
    got = {{}, siteHost(req.url) + " 在 " + std::to_string(limit) + " 秒内没有响应", true, true};
  }
  return got;
}

}  // namespace

std::string itemDbSite(const Config& c) {
  // Trailing slashes are cut because fetchPage puts its own before the language.
  std::string site = isPoe2(c) ? c.endpoints.itemdbPoe2 : c.endpoints.itemdbPoe1;
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site;
}

std::string siteHost(const std::string& site) {
  size_t start = site.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  const size_t end = site.find_first_of("/?#", start);
  std::string host = site.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // Drops user information before the '@' so that it does not show in messages; a port stays.
  if (const size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  return host.empty() ? site : host;
}

std::string scraperUserAgent() { return std::string("Lootsmith/") + kLootsmithVersion + " (desktop filter editor)"; }

FetchTimings timingsFor(const std::string& site) {
  FetchTimings t;
  const std::string host = siteHost(site);
  // A bracketed IPv6 host has colons of its own, so the last colon starts a port only when no ']'
  // follows it. "localhost:8080" is cut to "localhost" and gets the short gap.
  const size_t colon = host.rfind(':');
  const bool port = colon != std::string::npos && host.find(']', colon) == std::string::npos;
  const std::string name = port ? host.substr(0, colon) : host;
  if (name == "127.0.0.1" || name == "localhost" || name == "[::1]") t.requestGap = std::chrono::milliseconds(100);
  return t;
}

std::string silentSiteText(const std::string& site, std::chrono::milliseconds limit) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  return siteHost(site) + " 接受了连接但 " + std::to_string(seconds) +
         " 秒内没有响应，请稍后重试，或在 config.json 的 endpoints 中改用镜像地址";
}

bool pauseFor(const FetchTimings& t, std::chrono::milliseconds d, const CancelToken& cancel) {
  // Checked first so that a replaced pause is not entered once the run is cancelled.
  if (cancel.cancelled()) return true;
  return t.pause ? t.pause(d, cancel) : cancel.waitFor(d);
}

PageResult fetchPage(HttpClient& http, const std::string& site, const std::string& language,
                     const std::string& category, const FetchTimings& timings, const CancelToken& cancel,
                     const WaitReport& waiting) {
  HttpRequest req;
  req.url = site + "/" + language + "/" + category;
  req.headers = {{"User-Agent", scraperUserAgent()}};
  // The client's own limit backs up the watch; the watch goes first.
  req.timeout = timings.silentLimit + std::chrono::seconds(1);
  req.maxBodyBytes = kItemPageMaxBytes;
  constexpr int kAttempts = 3;
  // Replaced as a whole by each failed attempt, so its flags describe the last one: two refused
  // connections followed by a status 500 end with `unreachable` false.
  PageResult failed;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Runs twice at most: with the default of 2000 ms, the pauses add up to 4 s.
    if (attempt > 0 && pauseFor(timings, timings.retryPause, cancel)) return {"", kCancelledError};
    Attempt got = watchedGet(http, req, timings, cancel, waiting);
    // Comes before any look at the result, so a cancellation wins even over a page that has just
    // arrived.
    if (cancel.cancelled()) return {"", kCancelledError};
    if (!got.err.empty()) {
      failed = {"", got.err, got.unreachable};
      failed.silent = got.silent;
      if (got.silent) return failed;
      continue;
    }
    if (got.resp.status == 200) return {std::move(got.resp.body), ""};
    if (got.resp.status == 404) return {"", "页面不存在 (HTTP 404): " + req.url, false, true};
    failed = {"", "status code " + std::to_string(got.resp.status), false};
  }
  return failed;
}

}  // namespace ls
