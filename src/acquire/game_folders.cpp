#include "acquire/game_folders.h"

#include "common/files.h"

namespace ls {

std::vector<std::string> gameFilterDirCandidates(const std::string& home, bool poe2, const std::string& documents) {
  const std::string game = poe2 ? "Path of Exile 2" : "Path of Exile";
  std::vector<std::string> out;
  if (!documents.empty()) {
    out.push_back(joinPath({documents, "My Games", game}));
  } else if (!home.empty()) {
    out.push_back(joinPath({home, "Documents", "My Games", game}));
  }
  if (home.empty()) return out;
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

std::string defaultGameFilterDir(const std::string& home, bool poe2, const std::string& documents) {
  for (const auto& dir : gameFilterDirCandidates(home, poe2, documents)) {
    if (isDirectory(dir)) return dir;
  }
  return "";
}

}  // namespace ls
