#include "translate/mapping_reader.h"

#include "common/files.h"
#include "translate/mapping_db.h"
#include "translate/mapping_paths.h"

namespace ls {

MappingReader::FileState MappingReader::stateOf(const std::string& path) {
  FileState s{path};
  if (const auto facts = fileFacts(path)) {
    s.exists = true;
    s.size = facts->size;
    s.modifiedNs = facts->modifiedNs;
  }
  return s;
}

std::shared_ptr<const MappingSnapshot> MappingReader::read(const std::string& workDir, const Config& c) {
  const MappingFiles files = mappingFileNames(workDir, c);
  // Taken before the files are read: a write during the reading leaves a
  // state that no longer matches, so the next call reads again.
  FileState db = stateOf(files.db), custom = stateOf(files.custom);
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (snapshot_ && db == db_ && custom == custom_) return snapshot_;
    generation = forgotten_;
  }
  auto snap = std::make_shared<const MappingSnapshot>(loadMappingDb(workDir, c), loadMappingCustom(workDir, c));
  std::lock_guard<std::mutex> lock(mu_);
  if (generation != forgotten_) return snap;  // an edit came in between: good for this call only
  db_ = std::move(db);
  custom_ = std::move(custom);
  snapshot_ = snap;
  return snap;
}

void MappingReader::forget() {
  std::lock_guard<std::mutex> lock(mu_);
  ++forgotten_;
  snapshot_.reset();
}

}  // namespace ls
