#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "acquire/game_folders.h"
#include "common/wide_win32.h"

namespace ls {

// The profile folder, which holds "Documents/My Games" unless the player
// moved the documents elsewhere.
std::string userHomeDir() {
  wchar_t* folder = nullptr;
  std::string out;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &folder))) out = narrow(folder);
  ::CoTaskMemFree(folder);
  return out;
}

}  // namespace ls
