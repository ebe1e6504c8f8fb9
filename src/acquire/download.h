#pragma once
// The body of the "download" task: fetches the standard filter files of the
// active game's profile from the code host into the source filter folder.

#include <chrono>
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

}  // namespace ls
