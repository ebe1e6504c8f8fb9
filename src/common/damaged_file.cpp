#include "common/damaged_file.h"

#include <cerrno>
#include <cstring>

#include "common/clock.h"
#include "common/files.h"
#include "common/text.h"

namespace ls {
namespace {

bool blank(const std::string& text) {
  for (char c : text) {
    if (!isSpace(c)) return false;
  }
  return true;
}

}  // namespace

std::string fileDamage(const std::string& path, FileKind kind, const TextCheck& check) {
  // Anything but a file (a folder) holds no text to keep, and a write over
  // it fails on its own.
  if (!isRegularFile(path)) return "";
  std::string text;
  if (Status s = readWholeFile(path, text, kind); !s.ok()) return s.error;
  if (blank(text)) return "";
  return check(text);
}

Status keepDamagedCopy(const std::string& path, FileKind kind, std::string& keptAs,
                       std::chrono::system_clock::time_point now) {
  const std::string base = path + ".bad-" + localStamp(now);
  std::string content;
  bool haveContent = false;
  for (int n = 1; n < 100; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    // A second name for the same file costs no space, which a full disk
    // may not have; where the file system has no such names, a copy.
    bool taken = false;
    if (addFileName(path, name, &taken)) {
      keptAs = name;
      return Status::success();
    }
    if (taken) continue;
    if (!haveContent) {
      if (Status s = readWholeFile(path, content, kind); !s.ok()) return s;
      haveContent = true;
    }
    if (pathExists(name)) continue;
    if (Status s = writeNewFile(name, content); !s.ok()) return s;
    keptAs = name;
    return Status::success();
  }
  return Status::failure("link " + base + ": " + std::strerror(EEXIST));
}

Status keepDamagedBeforeWrite(const std::string& path, FileKind kind, const TextCheck& check, const LogSink& log) {
  const std::string damage = fileDamage(path, kind, check);
  if (damage.empty()) return Status::success();
  std::string keptAs;
  if (Status s = keepDamagedCopy(path, kind, keptAs); !s.ok()) {
    return Status::failure(path + " 无法按预期读取（" + damage + "），且无法另存一份: " + s.error);
  }
  if (log) log("[警告] " + path + " 无法按预期读取（" + damage + "），原文件已另存为 " + keptAs);
  return Status::success();
}

}  // namespace ls
