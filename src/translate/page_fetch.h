#pragma once
// One category page of the item database site, with retries, a give-up on a
// silent host and the wait shown while the site keeps quiet.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "common/cancel.h"
#include "common/http.h"

namespace ls {

class TickClock;

// The most a category page may hold (decompressed); real pages are a few
// megabytes at most.
inline constexpr std::size_t kItemPageMaxBytes = 16u << 20;

// How the scraper paces itself against the site, which one person runs and
// which blocks clients that hammer it: one request at a time, a pause
// between two. Tests replace the clock and the pause.
struct FetchTimings {
  std::chrono::milliseconds requestGap{400};    // between two requests to the site
  std::chrono::milliseconds retryPause{2000};   // between two attempts at one page
  std::chrono::milliseconds silentLimit{15000}; // a request without an answer gives up then
  // Measures the wait for an answer; the steady clock when absent.
  const TickClock* clock = nullptr;
  // Waits `d` unless cancelled first; true when cancelled. cancel.waitFor when absent.
  std::function<bool(std::chrono::milliseconds d, const CancelToken& cancel)> pause{};
};

struct PageResult {
  std::string html;
  std::string err;           // empty on success
  bool unreachable = false;  // the last attempt got no answer at all (refused, silent, no such host)
  bool missing = false;      // the site has no such page (404); not tried again
  bool silent = false;       // given up because the site accepted the request and never answered
};

// The failure of a crawl whose site went silent: it accepted the connection,
// so "cannot connect" would send the player looking in the wrong place.
std::string silentSiteText(const std::string& site, std::chrono::milliseconds limit);

// The pacing for `site`: a site on this machine (a local mirror) is not
// someone else's server to spare, so it gets only a short gap.
FetchTimings timingsFor(const std::string& site);

// Base address of the item database site of the configured game.
std::string itemDbSite(const struct Config& c);

// "https://poedb.tw/" -> "poedb.tw": the site as the player knows it.
std::string siteHost(const std::string& site);

// The User-Agent the scraper introduces itself with.
std::string scraperUserAgent();

// Called about once a second while a request has had no answer for a
// second or more, with the whole seconds waited.
using WaitReport = std::function<void(int seconds)>;

// Pauses `d` through the timings' pause; true when cancelled.
bool pauseFor(const FetchTimings& t, std::chrono::milliseconds d, const CancelToken& cancel);

// GETs {site}/{language}/{category}: up to three attempts, `retryPause`
// before the second and the third. A status other than 200 fails the attempt
// with "status code %d"; a 404 fails at once (missing). A request without an
// answer within `silentLimit` is given up, and so is the page: another
// attempt would wait as long. A cancellation aborts the request in flight or
// cuts a retry pause and returns kCancelledError.
PageResult fetchPage(HttpClient& http, const std::string& site, const std::string& language,
                     const std::string& category, const FetchTimings& timings, const CancelToken& cancel,
                     const WaitReport& waiting = nullptr);

}  // namespace ls
