#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "common/files.h"
#include "common/wide_win32.h"
#include "workspace/settings.h"

namespace ls {
namespace {

std::string knownFolder(const KNOWNFOLDERID& id) {
  wchar_t* folder = nullptr;
  std::string out;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &folder))) out = narrow(folder);
  ::CoTaskMemFree(folder);
  return out;
}

// A read-only attribute says little on Windows (Program Files is writable
// by its attributes yet not by a user): a file is made and removed.
bool writableFolder(const std::string& dir) {
  const std::wstring probe = widen(joinPath({dir, ".lootsmith-write-probe"}));
  HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  return true;
}

}  // namespace

SettingsLocation settingsLocation(const std::string& exeDir) {
  if (writableFolder(exeDir)) return {joinPath({exeDir, "settings.json"}), exeDir};
  // Settings roam with the user; the work directory, filters and mappings
  // stay on this machine.
  const std::string configDir = joinPath({knownFolder(FOLDERID_RoamingAppData), "lootsmith"});
  const std::string dataDir = joinPath({knownFolder(FOLDERID_LocalAppData), "lootsmith"});
  (void)makeDirs(configDir);
  (void)makeDirs(dataDir);
  return {joinPath({configDir, "settings.json"}), dataDir};
}

}  // namespace ls
