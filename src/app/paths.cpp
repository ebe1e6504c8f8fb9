/*
 * Builds the folder, filter and annotation paths from the work directory and the configuration.
 * isPoe2 decides the version folder, the filter prefix and the game folder, so one setting
 * switches them together. Only countFilterFiles touches the disk.
 */
#include "app/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include "common/files.h"

namespace ls {

const char* const kLevelNames[kLevelCount] = {
    "0-SOFT", "1-REGULAR", "2-SEMI-STRICT", "3-STRICT", "4-VERY-STRICT", "5-UBER-STRICT", "6-UBER-PLUS-STRICT",
};

// Only the exact text "POE2" selects the second game; an empty or differently cased value counts
// as POE1.
bool isPoe2(const Config& c) { return c.gameVersion == "POE2"; }
std::string gameVersionName(const Config& c) { return isPoe2(c) ? "POE2" : "POE1"; }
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

std::string filterPrefix(const Config& c) { return isPoe2(c) ? "Quellmark's filter 2" : "Quellmark's filter"; }

// `level` is an index into kLevelNames, so callers must keep it from 0 to kLevelCount - 1; 2 for
// POE1 gives "Quellmark's filter - 2-SEMI-STRICT.filter".
std::string standardFilterName(const Config& c, int level) {
  return filterPrefix(c) + " - " + kLevelNames[level] + ".filter";
}

std::string getGameDir(const Config& c) { return isPoe2(c) ? c.gameDirs.poe2 : c.gameDirs.poe1; }

int countFilterFiles(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  // A folder that cannot be opened counts like an empty one.
  if (!d) return 0;
  int n = 0;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    // The last dot decides, and case counts: "a.filter" is taken, "a.filter.bak" and "a.FILTER"
    // are not.
    auto dot = name.rfind('.');
    if (dot == std::string::npos || name.compare(dot, std::string::npos, ".filter") != 0) continue;
    if (isDirectory(dir + "/" + name)) continue;
    ++n;
  }
  ::closedir(d);
  return n;
}

}  // namespace ls
