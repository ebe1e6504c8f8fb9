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
  // Set when the code host could not be asked whether a newer release is
  // out: why (the files are used all the same).
  std::string unconfirmed;
};

// The filters of the active profile when every one of them is present and a
// filter, and the folder's download record names them, a release matching
// the profile's tag (any for "latest") and a download at most
// `maxAgeDays` ago; nullopt otherwise.
std::optional<FiltersOnDisk> recentFiltersOnDisk(const WorkEnv& env, int maxAgeDays);

// What the one-click run may use instead of downloading: the recent filters
// on disk, when they are of the release to use. For "latest" the code host
// is asked which release that is (one small request): a newer one means
// nullopt (download it), and a host that cannot be asked means the files on
// disk, with `unconfirmed` saying why. Needs `env.http` for "latest".
std::optional<FiltersOnDisk> reusableFilters(const WorkEnv& env, int maxAgeDays, const DownloadTiming& timing = {});

}  // namespace ls
