#pragma once
// What the translation last wrote into an output folder. A later run tells
// by it a file the player edited since (in the editor or by hand) from its
// own output, so that no edit is replaced without a word.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace ls {

// The record beside the outputs; not a .filter, so neither exported nor listed.
inline constexpr const char* kOutputRecordName = ".translated.json";

// Output file name -> fingerprint of the bytes the translation wrote.
using OutputRecord = std::map<std::string, std::string>;

// Size and a 64-bit FNV-1a hash: "<size>:<16 hex digits>".
std::string contentFingerprint(std::string_view bytes);

// The record of `outputDir`; empty when it is missing or damaged.
OutputRecord loadOutputRecord(const std::string& outputDir);
Status saveOutputRecord(const std::string& outputDir, const OutputRecord& record);

// Whether `bytes`, the present content of output `name`, differ from what
// the translation last wrote there (a file it has no record of counts as
// edited: nothing shows it is the translation's).
bool editedSinceWritten(const OutputRecord& record, const std::string& name, std::string_view bytes);

// The .filter files of `outputDir` edited since the translation wrote them,
// in name order.
std::vector<std::string> editedOutputs(const std::string& outputDir);

}  // namespace ls
