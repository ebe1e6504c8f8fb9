#pragma once
// Where the three files of one name-mapping set live.

#include <string>

#include "app/config.h"

namespace ls {

struct MappingFiles {
  std::string db;      // mapping_db.json: scraped database
  std::string custom;  // mapping_custom.json: the user's own entries
  std::string flat;    // mapping.json: all layers merged
};

// The files of `language` ("cn" when empty) for the configured game version.
// Creates the folder, and for "cn" first moves an older set that lay directly
// in the version folder into it.
MappingFiles mappingFileNamesForLang(const std::string& workDir, const Config& c, std::string language);
// The same for the configured language.
MappingFiles mappingFileNames(const std::string& workDir, const Config& c);

}  // namespace ls
