#pragma once
// Dated backups of a file about to be replaced, beside it: "<name>.<stamp>.bak",
// the newest few kept. One backup alone would be lost to the next export,
// and with it the player's own file.

#include <string>

#include "common/status.h"

namespace ls {

// How many dated backups of one file are kept.
inline constexpr int kKeptBackups = 5;

// Copies `path` to "<path>.<stamp>.bak" (a further ".N" before ".bak" when
// that name is taken), then removes the oldest dated backups of `path`
// beyond kKeptBackups. `stamp` sorts by time (localStamp). Fails only when
// the copy fails; a backup that cannot be removed stays.
Status keepDatedBackup(const std::string& path, const std::string& stamp, std::string* backupPath = nullptr);

}  // namespace ls
