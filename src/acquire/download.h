#pragma once
// The body of the "download" task: fetches the standard filter files of the
// active game's profile from the code host into the source filter folder.

#include <chrono>
#include <optional>
#include <string>

#include "common/cancel.h"
#include "common/status.h"

namespace ls {

struct WorkEnv;

struct DownloadTiming {
  std::chrono::milliseconds releaseLookup{15000};  // the whole lookup request
  std::chrono::milliseconds perFile{60000};        // each file request, body included
  std::chrono::milliseconds retryPause{2000};      // before the 2nd and 3rd attempt
};

// Fails only when no release can be determined (or the repository or tag
// cannot form an address) and when cancelled; a file that cannot be fetched
// is logged and skipped. `tag` empty: the profile's tag. Needs `env.http`.
Status downloadFilters(const WorkEnv& env, const CancelToken& cancel, bool force, const std::string& tag,
                       const DownloadTiming& timing = {});

// Source filters a download left in place, as the one-click run may use
// them instead of going to the code host again.
struct FiltersOnDisk {
  std::string tag;  // the release they came from
  int ageDays = 0;  // since they were downloaded (UTC dates)
};

// The filters of the active profile when every one of them is present and a
// filter, and the folder's download record names them, a release matching
// the profile's tag (any for "latest") and a download at most
// `maxAgeDays` ago; nullopt otherwise.
std::optional<FiltersOnDisk> recentFiltersOnDisk(const WorkEnv& env, int maxAgeDays);

}  // namespace ls
