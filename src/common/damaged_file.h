#pragma once
// Files the user may have edited by hand, or that a crash cut short, are
// never replaced silently when they cannot be read as expected: the writer
// either keeps the old file beside the new one or refuses to write.

#include <chrono>
#include <functional>
#include <string>

#include "common/file_kinds.h"
#include "common/log_sink.h"
#include "common/status.h"

namespace ls {

// What is wrong with a file's text for its reader, in the user's language;
// empty when the text reads as expected.
using TextCheck = std::function<std::string(const std::string& text)>;

// Why the file at `path` cannot be read as expected: it cannot be read at
// all, or `check` finds fault with its text. Empty when it reads as
// expected, holds nothing but white space (nothing to lose), or is no
// regular file at all (missing, or a folder a write cannot replace anyway).
std::string fileDamage(const std::string& path, FileKind kind, const TextCheck& check);

// Keeps the file at `path` as "<path>.bad-YYYYMMDD-HHMMSS" (local time of
// `now`; "-2", "-3"… added when that name is taken) and leaves `path` as it
// is; `keptAs` names the copy.
Status keepDamagedCopy(const std::string& path, FileKind kind, std::string& keptAs,
                       std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Before `path` is replaced: when fileDamage finds fault with it, keeps a
// copy and logs one "[警告]" line naming it. A failure means the copy could
// not be made, and the caller must not write.
Status keepDamagedBeforeWrite(const std::string& path, FileKind kind, const TextCheck& check, const LogSink& log);

}  // namespace ls
