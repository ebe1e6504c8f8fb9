#pragma once
// File-system helpers shared by every writer of the program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "common/status.h"

namespace ls {

// The whole content of a file into `out`; on failure the error text is the
// system's ("open <path>: <reason>" or "read <path>: <reason>"). More than
// `maxBytes` bytes fail with "read <path>: too large".
Status readWholeFile(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX);
// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Replaces `path` with `data` so that readers see either the old or the new
// file, never a part of one: the bytes go to a temporary file
// ".<name>.tmp-XXXXXX" in the same folder, are flushed, get `mode`, and are
// renamed over the target. The temporary file is locked (flock) while it is
// written, so that removeInterruptedSaves can tell it from a leftover.
Status writeFileAtomic(const std::string& path, const std::string& data, mode_t mode = 0644);

// Removes the temporary files that interrupted saves of writeFileAtomic left
// directly in `dir`: regular files named ".<target>.tmp-XXXXXX" whose target
// ends in `targetSuffix` and that no save holds locked. How many went.
int removeInterruptedSaves(const std::string& dir, std::string_view targetSuffix);

// Creates a folder with its missing parents (mode 0755).
Status makeDirs(const std::string& path);

bool pathExists(const std::string& path);
bool isDirectory(const std::string& path);
bool isRegularFile(const std::string& path);

// Joins path elements with "/" and cleans the result the way a user would
// expect ("a//b/./c" -> "a/b/c"); an empty element is skipped.
std::string joinPath(std::initializer_list<std::string> parts);

}  // namespace ls
