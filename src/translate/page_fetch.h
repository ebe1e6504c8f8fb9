#pragma once
// One category page of the item database site, with retries.

#include <chrono>
#include <string>

#include "common/cancel.h"
#include "common/http.h"

namespace ls {

struct PageResult {
  std::string html;
  std::string err;  // empty on success
};

// Base address of the item database site of the configured game.
std::string itemDbSite(const struct Config& c);

// GETs {site}/{language}/{category}: up to three attempts, `retryPause`
// before the second and the third. A status other than 200 fails the attempt
// with "status code %d". The requests themselves are not cancelled (only the
// client's time-out limits them), but a cancellation cuts a retry pause and
// returns kCancelledError.
PageResult fetchPage(HttpClient& http, const std::string& site, const std::string& language,
                     const std::string& category, std::chrono::milliseconds retryPause, const CancelToken& cancel,
                     std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace ls
