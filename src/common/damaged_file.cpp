#include "common/damaged_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

// A new file holding `data`; fails when `path` exists.
Status writeNewFile(const std::string& path, const std::string& data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Status::failure("open " + path + ": " + std::strerror(errno));
  size_t off = 0;
  while (off < data.size()) {
    const ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Status s = Status::failure("write " + path + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(path.c_str());
      return s;
    }
    off += static_cast<size_t>(n);
  }
  if (::fdatasync(fd) != 0 || ::close(fd) != 0) {
    Status s = Status::failure("write " + path + ": " + std::strerror(errno));
    ::unlink(path.c_str());
    return s;
  }
  return Status::success();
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
    if (::link(path.c_str(), name.c_str()) == 0) {
      keptAs = name;
      return Status::success();
    }
    if (errno == EEXIST) continue;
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
