#pragma once
// The bodies of the background tasks, replaceable so the runner can be
// exercised without network or disk.

#include <functional>
#include <string>

#include "common/cancel.h"
#include "common/status.h"

namespace ls {

class App;

struct TaskBodies {
  // Each returns an error text on failure; a body that stops at a
  // cancellation check returns kCancelledError.
  std::function<Status(App&, const CancelToken&, bool force)> fetchMapping;
  std::function<Status(App&, const CancelToken&, bool force, const std::string& tag)> download;
  std::function<Status(App&, const CancelToken&, bool dryRun)> translate;
  // Reports its own failures in the log; cannot be cancelled.
  std::function<void(App&, const std::string& league, int game)> priceRefresh;
};

// The bodies the program runs.
TaskBodies defaultTaskBodies();

}  // namespace ls
