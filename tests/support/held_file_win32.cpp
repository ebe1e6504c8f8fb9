/*
 * Reads a file's index through a short-lived handle, and holds a file by keeping a handle open
 * with restricted sharing.
 */
#include <windows.h>

#include "common/wide_win32.h"
#include "support/held_file.h"

namespace ls::test {

uint64_t fileIdentity(const std::string& path) {
  // Asks for no access and shares everything, so the query neither needs read rights nor blocks
  // other users.
  HANDLE h = ::CreateFileW(widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info);
  ::CloseHandle(h);
  // Joins the halves: high 1 and low 2 give 4294967298.
  return ok ? (uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow) : 0;
}

HeldFile::HeldFile(const std::string& path) {
  HANDLE h = ::CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  handle_ = reinterpret_cast<long long>(h);
  held_ = true;
}

void HeldFile::release() {
  if (held_) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
  held_ = false;
}

}  // namespace ls::test
