#pragma once
// Body of the "fetch" task: scrapes every category of the configured game
// from the item database site in both Chinese scripts, stores the categories
// that changed and regenerates both flat mappings.

#include <chrono>
#include <string>

#include "common/cancel.h"
#include "common/status.h"
#include "workspace/work_env.h"

namespace ls {

struct FetchTimings {
  std::chrono::milliseconds startGap{500};    // between the starts of two categories
  std::chrono::milliseconds langPause{300};   // between a category's English and Chinese pages
  std::chrono::milliseconds retryPause{2000}; // between two attempts at one page
  std::chrono::milliseconds requestTimeout{30000};
};

// Returns kCancelledError when stopped by `cancel`; nothing is saved then.
// A site that gives no answer at all fails the run at once with
// unreachableText; other problems are per category and logged, and fail the
// run only when no category could be read.
Status doFetchMapping(const WorkEnv& env, const CancelToken& cancel, bool force, const FetchTimings& timings = {});

}  // namespace ls
