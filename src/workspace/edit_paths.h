#pragma once
// Where the player's edits of the translated filters are kept
// (editor/edits_files.h): each output as the translation wrote it, and the
// record of what the player changed since.

#include <string>

#include "workspace/config.h"

namespace ls {

// Each output as written, before the player's edits: what they are measured against.
std::string baselineFilterDir(const std::string& workDir, const Config& c);
// The player's edits of each output, one record per filter.
std::string editsRecordDir(const std::string& workDir, const Config& c);

}  // namespace ls
