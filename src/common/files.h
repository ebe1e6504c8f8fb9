#pragma once
// File-system helpers shared by every writer of the program.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "common/file_kinds.h"
#include "common/status.h"

namespace ls {

// The whole content of a regular file (or a link to one) into `out`. Anything
// else (a pipe, a device, a socket, a folder) is refused with "不是普通文件:
// <path>" without waiting on it, and a file larger than its kind's cap with
// "文件过大（上限 <cap>）: <path>". Other failures carry the system's text
// ("open <path>: <reason>" or "read <path>: <reason>").
Status readWholeFile(const std::string& path, std::string& out, FileKind kind);
// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path, FileKind kind = FileKind::Filter);

// Replaces `path` with `data` so that readers see either the old or the new
// file, never a part of one: the bytes go to a temporary file
// ".<name>.tmp-XXXXXX" in the same folder, are flushed, get `mode`, and are
// renamed over the target. The temporary file is locked (flock) while it is
// written, so that removeInterruptedSaves can tell it from a leftover.
// A failure reads "<path>: <reason in Chinese>" (see systemReason); the
// target is then as it was.
Status writeFileAtomic(const std::string& path, const std::string& data, mode_t mode = 0644);

// Removes the temporary files that interrupted saves of writeFileAtomic left
// directly in `dir`: regular files named ".<target>.tmp-XXXXXX" whose target
// ends in `targetSuffix` and that no save holds locked. How many went.
int removeInterruptedSaves(const std::string& dir, std::string_view targetSuffix);

// Creates a folder with its missing parents (mode 0755). A failure reads
// "<path>: <reason in Chinese>".
Status makeDirs(const std::string& path);

// The file a chain of symbolic links at `path` ends in (`path` itself when it
// is no link); relative links are taken from the folder of the link. The
// path as given when the chain is too long to follow.
std::string linkTarget(const std::string& path);

// Gives the file at `from` the second name `to` (a hard link), which costs
// no space. False with `*taken` set when `to` exists already.
bool addFileName(const std::string& from, const std::string& to, bool* taken);
// A new file holding `data`, flushed to the disk; fails when `path` exists.
Status writeNewFile(const std::string& path, const std::string& data);

// What the system knows of the file a path leads to (links followed).
struct FileFacts {
  bool regular = false;
  bool directory = false;
  uint64_t size = 0;
  int64_t modifiedNs = 0;  // since an epoch fixed per system; only compared
};
std::optional<FileFacts> fileFacts(const std::string& path);

// Renames `from` to `to`, replacing a file there. `*missing` tells a
// missing `from` from other failures, which read "rename <from>: <reason>".
Status renamePath(const std::string& from, const std::string& to, bool* missing = nullptr);

// A UTF-8 path as the file system library takes it, and back: the plain
// narrow conversions follow the Windows code page, not UTF-8.
std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8FromPath(const std::filesystem::path& p);

// The folder of the running program, in UTF-8; the current folder when the
// system does not say.
std::string programFolder();

bool pathExists(const std::string& path);
bool isDirectory(const std::string& path);
bool isRegularFile(const std::string& path);

// Joins path elements with "/" and cleans the result the way a user would
// expect ("a//b/./c" -> "a/b/c"); an empty element is skipped.
std::string joinPath(std::initializer_list<std::string> parts);

}  // namespace ls
