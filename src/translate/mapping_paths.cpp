/*
 * Builds the paths of a mapping set from game version and language, and moves a set lying directly
 * in a version folder down into "cn".
 */
#include "translate/mapping_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/files.h"
#include "workspace/paths.h"

namespace ls {
namespace {

// In the field order of MappingFiles, which is filled by position; the move below tests only the
// first name.
const char* const kNames[] = {"mapping_db.json", "mapping_custom.json", "mapping.json"};

}  // namespace

MappingFiles mappingFileNamesForLang(const std::string& workDir, const Config& c, std::string language) {
  if (language.empty()) language = "cn";
  // With version folder "poe2" and an empty language, the database is
  // mappings/poe2/cn/mapping_db.json under workDir.
  const std::string dir = joinPath({workDir, "mappings", versionFolder(c), language});
  return {joinPath({dir, kNames[0]}), joinPath({dir, kNames[1]}), joinPath({dir, kNames[2]})};
}

MappingFiles mappingFileNames(const std::string& workDir, const Config& c) {
  return mappingFileNamesForLang(workDir, c, languageOf(c));
}

void moveOlderMappingSets(const std::string& workDir, const LogSink& log) {
  for (const char* version : {"poe1", "poe2"}) {
    const std::string versionDir = joinPath({workDir, "mappings", version});
    const std::string dir = joinPath({versionDir, "cn"});
    const bool oldExists = pathExists(joinPath({versionDir, kNames[0]}));
    const bool newMissing = !pathExists(joinPath({dir, kNames[0]}));
    // The database stands for its whole set: once it has moved, later runs skip this version.
    if (!oldExists || !newMissing) continue;
    if (Status s = makeDirs(dir); !s.ok()) {
      if (log) log("[警告] 无法移动旧的映射文件: " + s.error);
      continue;
    }
    for (const char* name : kNames) {
      const std::string from = joinPath({versionDir, name});
      // A file of the set that is missing is simply skipped.
      bool missing = false;
      // A failed rename is logged and the remaining names are still tried.
      if (Status s = renamePath(from, joinPath({dir, name}), &missing); !s.ok() && !missing && log) {
        log("[警告] 无法移动旧的映射文件: " + s.error);
      }
    }
  }
}

}  // namespace ls
