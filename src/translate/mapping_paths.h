#pragma once
// Where the three files of one name-mapping set live.

#include <string>

#include "common/log_sink.h"
#include "workspace/config.h"

namespace ls {

struct MappingFiles {
  std::string db;      // mapping_db.json: scraped database
  std::string custom;  // mapping_custom.json: the user's own entries
  std::string flat;    // mapping.json: all layers merged
};

// The files of `language` ("cn" when empty) for the configured game version.
// Only names them: writers create the folder.
MappingFiles mappingFileNamesForLang(const std::string& workDir, const Config& c, std::string language);
// The same for the configured language.
MappingFiles mappingFileNames(const std::string& workDir, const Config& c);

// Older versions kept the Simplified set directly in each game's version
// folder; moves such a set into its "cn" folder where that has none yet.
// Run when a work directory is taken into use, never from a read; a file
// that cannot be moved is named in `log`.
void moveOlderMappingSets(const std::string& workDir, const LogSink& log = nullptr);

}  // namespace ls
