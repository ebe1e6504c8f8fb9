#include "acquire/game_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "common/files.h"

namespace ls {

std::vector<std::string> gameFilterDirCandidates(const std::string& home, bool poe2) {
  if (home.empty()) return {};
  const std::string game = poe2 ? "Path of Exile 2" : "Path of Exile";
  std::vector<std::string> out{joinPath({home, "Documents", "My Games", game})};
#if defined(__linux__)
  // Under Proton the game writes into its own Windows prefix, one per Steam
  // app id; Steam's data folder is reached by either of these paths.
  const std::string appId = poe2 ? "2694490" : "238960";
  for (const char* steam : {".steam/steam", ".local/share/Steam"}) {
    out.push_back(
        joinPath({home, steam, "steamapps/compatdata", appId, "pfx/drive_c/users/steamuser/Documents/My Games", game}));
  }
#endif
  return out;
}

std::string defaultGameFilterDir(const std::string& home, bool poe2) {
  for (const auto& dir : gameFilterDirCandidates(home, poe2)) {
    if (isDirectory(dir)) return dir;
  }
  return "";
}

std::string userHomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buf[4096];
  if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return "";
}

}  // namespace ls
