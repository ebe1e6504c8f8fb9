#include "common/files.h"

#include "common/os_error.h"

#include <algorithm>
#include <ctime>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ls {
namespace fs = std::filesystem;

static std::string errnoText(const std::string& op, const std::string& path) {
  return op + " " + path + ": " + std::strerror(errno);
}

// A failed write as the user reads it: the file and why.
static std::string writeErrorText(const std::string& path) { return path + ": " + systemReason(errno); }

Status readWholeFile(const std::string& path, std::string& out, FileKind kind) {
  out.clear();
  const size_t maxBytes = maxFileBytes(kind);
  auto tooLarge = [&] { return Status::failure("文件过大（上限 " + maxFileBytesText(kind) + "）: " + path); };
  auto notRegular = [&] { return Status::failure("不是普通文件: " + path); };
  // Looked at before it is opened: opening a pipe waits for a writer, and
  // opening some devices does something by itself.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) return Status::failure(errnoText("open", path));
  if (!S_ISREG(before.st_mode)) return notRegular();
  if (static_cast<uint64_t>(before.st_size) > maxBytes) return tooLarge();
  // Non-blocking and checked again once open: the name may have been
  // replaced by a pipe in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Status::failure(errnoText("open", path));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return notRegular();
  }
  // Sized once from the file's length and read straight into place; grows
  // only when the file grew meanwhile, and never past one byte over the cap.
  const size_t cap = maxBytes + 1;
  out.resize(std::min(static_cast<size_t>(st.st_size), cap));
  size_t filled = 0;
  for (;;) {
    if (filled == out.size()) out.resize(std::min(std::max(out.size() * 2, size_t{4096}), cap));
    const ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      Status s = Status::failure(errnoText("read", path));
      ::close(fd);
      out.clear();
      return s;
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
    if (filled > maxBytes) {
      ::close(fd);
      out.clear();
      return tooLarge();
    }
  }
  ::close(fd);
  out.resize(filled);
  return Status::success();
}

// A temporary file of ours, locked for the time of the save. A cleaner may
// take a fresh file between mkstemp and the lock; then it is gone and the
// next name is tried.
static int lockedTempFile(const fs::path& dir, const fs::path& target, std::string& tmp) {
  const std::string tmpl = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    struct stat st {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
      tmp = name.data();
      return fd;
    }
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

Status writeFileAtomic(const std::string& path, const std::string& data, mode_t mode) {
  const fs::path target(path);
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmp;
  int fd = lockedTempFile(dir, target, tmp);
  if (fd < 0) return Status::failure(writeErrorText(path));
  auto fail = [&] {
    Status s = Status::failure(writeErrorText(path));
    ::close(fd);
    ::unlink(tmp.c_str());
    return s;
  };
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    off += static_cast<size_t>(n);
  }
  if (::fchmod(fd, mode) != 0) return fail();
  if (::fdatasync(fd) != 0) return fail();
  // Renamed while still open, so the temporary name never stands unlocked.
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail();
  if (::close(fd) != 0) return Status::failure(writeErrorText(path));
  return Status::success();
}

// mkstemp's characters: ASCII letters and digits.
static bool tempSuffix(std::string_view s) {
  if (s.size() != 6) return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

int removeInterruptedSaves(const std::string& dir, std::string_view targetSuffix) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    constexpr std::string_view kMark = ".tmp-";
    if (name.size() < 1 + targetSuffix.size() + kMark.size() + 6 || name[0] != '.') continue;
    const std::string_view target = name.substr(1, name.size() - 1 - kMark.size() - 6);
    if (target.empty() || !target.ends_with(targetSuffix) || !tempSuffix(name.substr(name.size() - 6)) ||
        name.substr(name.size() - 6 - kMark.size(), kMark.size()) != kMark) {
      continue;
    }
    const std::string path = joinPath({dir, std::string(name)});
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Held locked by a save in progress (this program or another copy of
    // it working in the same folder): not a leftover.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(path.c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  ::closedir(d);
  return removed;
}

bool addFileName(const std::string& from, const std::string& to, bool* taken) {
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  *taken = errno == EEXIST;
  return false;
}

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

std::optional<FileFacts> fileFacts(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileFacts{S_ISREG(st.st_mode), S_ISDIR(st.st_mode), static_cast<uint64_t>(st.st_size),
                   int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
}

Status renamePath(const std::string& from, const std::string& to, bool* missing) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return Status::success();
  if (missing) *missing = errno == ENOENT;
  return Status::failure("rename " + from + ": " + std::strerror(errno));
}

bool pathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string programFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return utf8FromPath(exe.parent_path());
  return utf8FromPath(fs::current_path(ec));
}

}  // namespace ls
