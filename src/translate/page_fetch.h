#pragma once
// One category page of the item database site, with retries.

#include <chrono>
#include <cstddef>
#include <string>

#include "common/cancel.h"
#include "common/http.h"

namespace ls {

// The most a category page may hold (decompressed); real pages are a few
// megabytes at most.
inline constexpr std::size_t kItemPageMaxBytes = 16u << 20;

struct PageResult {
  std::string html;
  std::string err;           // empty on success
  bool unreachable = false;  // the last attempt got no answer at all (refused, time-out, no such host)
};

// Base address of the item database site of the configured game.
std::string itemDbSite(const struct Config& c);

// GETs {site}/{language}/{category}: up to three attempts, `retryPause`
// before the second and the third. A status other than 200 fails the attempt
// with "status code %d". A cancellation aborts the request in flight or cuts
// a retry pause and returns kCancelledError.
PageResult fetchPage(HttpClient& http, const std::string& site, const std::string& language,
                     const std::string& category, std::chrono::milliseconds retryPause, const CancelToken& cancel,
                     std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace ls
