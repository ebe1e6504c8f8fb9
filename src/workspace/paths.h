#pragma once
// Every rule that turns the work directory, game version and language into
// a folder or file path. Other code obtains its folders here.

#include <string>
#include <vector>

#include "workspace/config.h"

namespace ls {

// Strictness levels 0..6 and their names in the standard file names.
inline constexpr int kLevelCount = 7;
extern const char* const kLevelNames[kLevelCount];

bool isPoe2(const Config& c);                    // game_version exactly "POE2"
std::string versionFolder(const Config& c);      // "poe2" or "poe1"
std::string languageOf(const Config& c);         // "cn" when empty

std::string sourceFilterDir(const std::string& workDir, const Config& c);
std::string outputFilterDir(const std::string& workDir, const Config& c);
std::string annotationFilePath(const std::string& workDir, const Config& c);
// Names the filter the editor loaded last for the configured game.
std::string lastFilterFile(const std::string& workDir, const Config& c);

// "Quellmark's filter 2" for POE2, "Quellmark's filter" otherwise.
std::string filterPrefix(const Config& c);
// The standard file name of a level: prefix, " - ", level name, ".filter".
std::string standardFilterName(const Config& c, int level);

std::string getGameDir(const Config& c);
// Remembers `folder` as the configured game's filter folder in config.json
// of `workDir` (and drops the older single-folder key); see saveConfig.
Status setGameDir(const std::string& workDir, const std::string& folder, const LogSink& log = nullptr);

// Names of the entries directly in `dir` that end exactly in ".filter" and
// are not folders, in byte order. A folder that cannot be read gives none,
// and its reason in `error` when asked for.
std::vector<std::string> filterFilesIn(const std::string& dir, std::string* error = nullptr);
// How many there are.
int countFilterFiles(const std::string& dir);

}  // namespace ls
