/*
 * Derives names and locations from the work directory and the configuration, and lists the filter
 * files of a folder. The choice of game goes through isPoe2, so a version text other than "POE2"
 * takes the POE1 branch. The path functions only join text and touch no disk; setGameDir rewrites
 * the configuration and filterFilesIn reads a directory.
 */
#include "workspace/paths.h"


#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/files.h"

namespace ls {

// The index is the level, so the entries must stay in order from 0 to 6.
const char* const kLevelNames[kLevelCount] = {
    "0-SOFT", "1-REGULAR", "2-SEMI-STRICT", "3-STRICT", "4-VERY-STRICT", "5-UBER-STRICT", "6-UBER-PLUS-STRICT",
};

bool isPoe2(const Config& c) { return c.gameVersion == "POE2"; }
std::string versionFolder(const Config& c) { return isPoe2(c) ? "poe2" : "poe1"; }
std::string languageOf(const Config& c) {
  return c.translation.language.empty() ? "cn" : c.translation.language;
}

std::string sourceFilterDir(const std::string& workDir, const Config& c) {
  return joinPath({workDir, "source_filters", versionFolder(c)});
}

std::string outputFilterDir(const std::string& workDir, const Config& c) {
  return joinPath({workDir, "output", versionFolder(c)});
}

std::string annotationFilePath(const std::string& workDir, const Config& c) {
  return joinPath({workDir, "annotations", versionFolder(c), languageOf(c), "filter_annotations.json"});
}

std::string lastFilterFile(const std::string& workDir, const Config& c) {
  return joinPath({workDir, "last_filter_" + versionFolder(c) + ".txt"});
}

std::string filterPrefix(const Config& c) { return isPoe2(c) ? "Quellmark's filter 2" : "Quellmark's filter"; }

// `level` indexes kLevelNames directly and must be 0 to 6. Level 3 for POE1 gives "Quellmark's
// filter - 3-STRICT.filter".
std::string standardFilterName(const Config& c, int level) {
  return filterPrefix(c) + " - " + kLevelNames[level] + ".filter";
}

std::string getGameDir(const Config& c) { return isPoe2(c) ? c.gameDirs.poe2 : c.gameDirs.poe1; }

Status setGameDir(const std::string& workDir, const std::string& folder, const LogSink& log) {
  // Starts from the stored configuration, because its version decides which of the two folders is
  // set.
  Config c = loadConfig(workDir);
  if (isPoe2(c)) c.gameDirs.poe2 = folder;
  else c.gameDirs.poe1 = folder;
  c.gameDirectory.clear();
  return saveConfig(workDir, c, log);
}

std::vector<std::string> filterFilesIn(const std::string& dir, std::string* error) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(pathFromUtf8(dir), ec);
  if (ec) {
    if (error) *error = "open " + dir + ": " + ec.message();
    return names;
  }
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = utf8FromPath(it->path().filename());
    if (!name.ends_with(".filter")) continue;
    if (isDirectory(joinPath({dir, name}))) continue;
    names.push_back(std::move(name));
  }
  // Directory iteration has no defined order; sorting makes the result the same on each run.
  std::sort(names.begin(), names.end());
  return names;
}

int countFilterFiles(const std::string& dir) { return static_cast<int>(filterFilesIn(dir).size()); }

}  // namespace ls
