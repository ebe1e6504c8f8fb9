#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "acquire/game_folders.h"
#include "common/wide_win32.h"

namespace ls {

namespace {

std::string knownFolder(const KNOWNFOLDERID& id) {
  wchar_t* folder = nullptr;
  std::string out;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &folder))) out = narrow(folder);
  ::CoTaskMemFree(folder);
  return out;
}

}  // namespace

std::string userHomeDir() { return knownFolder(FOLDERID_Profile); }

// Asked for by its id: a player who moved Documents to another drive (or
// whose Documents OneDrive keeps) has it there, not under the profile.
std::string userDocumentsDir() { return knownFolder(FOLDERID_Documents); }

}  // namespace ls
