// The file helpers on Windows: wide-character calls throughout, so that
// folders with Chinese names work whatever the system code page.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/files.h"
#include "common/os_error.h"
#include "common/secure_random.h"
#include "common/wide_win32.h"

namespace ls {
namespace {

// "<op> <path>: <reason>" with the C library's words, as on Linux.
std::string lastErrorText(const std::string& op, const std::string& path) {
  const DWORD error = ::GetLastError();
  const int e = errnoOf(error);
  return op + " " + path + ": " + (e ? std::strerror(e) : win32Reason(error));
}

// Windows says only that the path is not found when a file stands where a
// folder of it should be; walking up finds that file.
bool fileInThePath(const std::string& path) {
  std::filesystem::path p = pathFromUtf8(path).parent_path();
  for (; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    const DWORD attrs = ::GetFileAttributesW(p.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES) return (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }
  return false;
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  bool close() {
    if (!ok()) return true;
    const bool closed = ::CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE h_;
};

bool writeAll(HANDLE h, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - off, 1u << 30));
    DWORD wrote = 0;
    if (!::WriteFile(h, data.data() + off, chunk, &wrote, nullptr)) return false;
    off += wrote;
  }
  return true;
}

// Renames the open file through its own handle, so the temporary name never
// stands unlocked; where the file system cannot, after closing it. The
// handle call takes the target as a full system path ("\??\C:\...").
bool renameOpenFile(Handle& file, const std::wstring& from, const std::wstring& to) {
  std::wstring toName = L"\\??\\" + std::filesystem::absolute(std::filesystem::path(to)).wstring();
  std::replace(toName.begin(), toName.end(), L'/', L'\\');
  std::vector<unsigned char> buf(sizeof(FILE_RENAME_INFO) + toName.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buf.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(toName.size() * sizeof(wchar_t));
  std::copy(toName.begin(), toName.end(), info->FileName);
  // A reader that has the target open (our own load, the game, an editor)
  // blocks the replacement until it closes it, a moment later: wait for that
  // for up to half a second, as a reader waits for a save.
  for (int attempt = 0;; ++attempt) {
    if (::SetFileInformationByHandle(file.get(), FileRenameInfo, info, static_cast<DWORD>(buf.size()))) return true;
    const DWORD error = ::GetLastError();
    const bool passing = (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) &&
                         !(::GetFileAttributesW(to.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    if (!passing || attempt == 50) break;
    ::Sleep(10);
  }
  file.close();
  return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// mkstemp's characters: ASCII letters and digits.
bool tempSuffix(std::string_view s) {
  if (s.size() != 6) return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string randomSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[6];
  if (!secureRandomBytes(bytes, sizeof bytes)) return "000000";
  std::string out;
  for (unsigned char b : bytes) out += kChars[b % 62];
  return out;
}

DWORD attributesOf(const std::string& path) { return ::GetFileAttributesW(widen(path).c_str()); }

// A save renames its still-open temporary file over the target, which
// shares nothing but deletion until it is closed a moment later; another
// program (an editor, the game) can hold a file the same way. Such a refusal
// passes, so it is tried again for up to half a second before it is told.
HANDLE openForReading(const std::wstring& path) {
  for (int attempt = 0;; ++attempt) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    const DWORD error = ::GetLastError();
    const bool passing = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                         error == ERROR_ACCESS_DENIED;  // also what a file pending deletion answers
    if (!passing || attempt == 50) return h;
    ::Sleep(10);
  }
}

}  // namespace

Status readWholeFile(const std::string& path, std::string& out, FileKind kind) {
  out.clear();
  const size_t maxBytes = maxFileBytes(kind);
  const std::wstring wide = widen(path);
  // Folders and devices are turned away before they are opened.
  Handle file(openForReading(wide));
  if (!file.ok()) return Status::failure(lastErrorText("open", path));
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(file.get()) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return Status::failure("不是普通文件: " + path);
  }
  const uint64_t size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  auto tooLarge = [&] { return Status::failure("文件过大（上限 " + maxFileBytesText(kind) + "）: " + path); };
  if (size > maxBytes) return tooLarge();
  const size_t cap = maxBytes + 1;
  out.resize(std::min<size_t>(size, cap));
  size_t filled = 0;
  for (;;) {
    if (filled == out.size()) out.resize(std::min(std::max(out.size() * 2, size_t{4096}), cap));
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(out.size() - filled, 1u << 30));
    if (!::ReadFile(file.get(), out.data() + filled, want, &got, nullptr)) {
      Status s = Status::failure(lastErrorText("read", path));
      out.clear();
      return s;
    }
    if (got == 0) break;
    filled += got;
    if (filled > maxBytes) {
      out.clear();
      return tooLarge();
    }
  }
  out.resize(filled);
  return Status::success();
}

Status writeFileAtomic(const std::string& path, const std::string& data, mode_t) {
  const std::filesystem::path target = pathFromUtf8(path);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  auto failure = [&](DWORD error) {
    // Windows refuses a rename onto a folder as a matter of rights; the
    // player is told what Linux tells.
    if (error == ERROR_ACCESS_DENIED && isDirectory(path)) return Status::failure(path + ": " + systemReason(EISDIR));
    if (error == ERROR_PATH_NOT_FOUND && fileInThePath(path)) return Status::failure(path + ": " + systemReason(ENOTDIR));
    return Status::failure(path + ": " + win32Reason(error));
  };
  // No sharing but delete: removeInterruptedSaves cannot open a file that a
  // save holds, which is how it tells one from a leftover.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::wstring tmp =
        (dir / pathFromUtf8("." + utf8FromPath(target.filename()) + ".tmp-" + randomSuffix())).wstring();
    Handle file(::CreateFileW(tmp.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok()) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      return failure(::GetLastError());
    }
    if (!writeAll(file.get(), data) || !::FlushFileBuffers(file.get()) ||
        !renameOpenFile(file, tmp, widen(path))) {
      const DWORD error = ::GetLastError();
      file.close();
      ::DeleteFileW(tmp.c_str());
      return failure(error);
    }
    if (!file.close()) return failure(::GetLastError());
    return Status::success();
  }
  return failure(ERROR_FILE_EXISTS);
}

int removeInterruptedSaves(const std::string& dir, std::string_view targetSuffix) {
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(widen(dir + "/*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    const std::string name = narrow(found.cFileName);
    constexpr std::string_view kMark = ".tmp-";
    if (name.size() < 1 + targetSuffix.size() + kMark.size() + 6 || name[0] != '.') continue;
    const std::string_view target = std::string_view(name).substr(1, name.size() - 1 - kMark.size() - 6);
    if (target.empty() || !target.ends_with(targetSuffix) || !tempSuffix(name.substr(name.size() - 6)) ||
        name.substr(name.size() - 6 - kMark.size(), kMark.size()) != kMark ||
        (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
      continue;
    }
    // Opened without sharing: a save in progress holds the file, and the
    // open fails; a leftover is deleted when this handle closes.
    Handle file(::CreateFileW(widen(joinPath({dir, name})).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.ok() && file.close()) ++removed;
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return removed;
}

bool addFileName(const std::string& from, const std::string& to, bool* taken) {
  if (::CreateHardLinkW(widen(to).c_str(), widen(from).c_str(), nullptr)) return true;
  const DWORD error = ::GetLastError();
  *taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
  return false;
}

Status writeNewFile(const std::string& path, const std::string& data) {
  const std::wstring wide = widen(path);
  Handle file(::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) return Status::failure(lastErrorText("open", path));
  if (!writeAll(file.get(), data) || !::FlushFileBuffers(file.get())) {
    Status s = Status::failure(lastErrorText("write", path));
    file.close();
    ::DeleteFileW(wide.c_str());
    return s;
  }
  if (!file.close()) {
    Status s = Status::failure(lastErrorText("write", path));
    ::DeleteFileW(wide.c_str());
    return s;
  }
  return Status::success();
}

std::optional<FileFacts> fileFacts(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  const bool directory = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  const uint64_t ticks = (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
  return FileFacts{!directory, directory, (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
                   static_cast<int64_t>(ticks) * 100};
}

Status renamePath(const std::string& from, const std::string& to, bool* missing) {
  if (::MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Status::success();
  }
  const DWORD error = ::GetLastError();
  if (missing) *missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  return Status::failure("rename " + from + ": " + win32Reason(error));
}

bool pathExists(const std::string& path) { return attributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool isDirectory(const std::string& path) {
  const DWORD a = attributesOf(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool isRegularFile(const std::string& path) {
  const DWORD a = attributesOf(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string programFolder() {
  // Paths may be longer than MAX_PATH: grow until the name fits.
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) break;
    if (n < exe.size()) {
      exe.resize(n);
      return utf8FromPath(std::filesystem::path(exe).parent_path());
    }
    exe.resize(exe.size() * 2);
  }
  std::error_code ec;
  return utf8FromPath(std::filesystem::current_path(ec));
}

}  // namespace ls
