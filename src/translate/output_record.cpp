/*
 * Tells outputs edited since the last translation from untouched ones by comparing content
 * fingerprints. The fingerprints are kept as one JSON object of name and text pairs inside the
 * output folder itself: saveOutputRecord writes the whole map, and editedOutputs loads it once,
 * then reads and hashes each filter file found there.
 */
#include "translate/output_record.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "common/files.h"
#include "common/json_form.h"
#include "workspace/paths.h"

namespace ls {

std::string contentFingerprint(std::string_view bytes) {
  // Empty content leaves this starting value unchanged and gives "0:cbf29ce484222325".
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return std::to_string(bytes.size()) + ":" + hex;
}

OutputRecord loadOutputRecord(const std::string& outputDir) {
  OutputRecord record;
  const auto text = readFile(joinPath({outputDir, kOutputRecordName}));
  // With an empty record every readable file counts as edited, so a lost record leads to a
  // question rather than a silent replacement.
  if (!text) return record;
  const auto tree = parseJsonTree(*text);
  if (!tree || !tree->is_object()) return record;
  for (auto it = tree->begin(); it != tree->end(); ++it) {
    if (it->is_string()) record[it.key()] = it->get<std::string>();
  }
  return record;
}

Status saveOutputRecord(const std::string& outputDir, const OutputRecord& record) {
  JsonTree j = JsonTree::object();
  for (const auto& [name, print] : record) j[name] = print;
  return writeJSON(joinPath({outputDir, kOutputRecordName}), j);
}

bool editedSinceWritten(const OutputRecord& record, const std::string& name, std::string_view bytes) {
  auto it = record.find(name);
  return it == record.end() || it->second != contentFingerprint(bytes);
}

std::vector<std::string> editedOutputs(const std::string& outputDir) {
  std::vector<std::string> edited;
  if (!isDirectory(outputDir)) return edited;
  const OutputRecord record = loadOutputRecord(outputDir);
  for (const std::string& name : filterFilesIn(outputDir)) {
    const auto text = readFile(joinPath({outputDir, name}));
    // A file that cannot be read is left out of the list.
    if (text && editedSinceWritten(record, name, *text)) edited.push_back(name);
  }
  return edited;
}

}  // namespace ls
