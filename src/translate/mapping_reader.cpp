#include "translate/mapping_reader.h"

#include "common/files.h"
#include "translate/lower_case.h"
#include "translate/mapping_db.h"
#include "translate/mapping_paths.h"
#include "translate/mapping_tree.h"

namespace ls {
namespace {

using nlohmann::json;

// Adds the text items of every category of `file` to `byCategory` and
// `byName`, replacing entries of the same name.
void collect(const json& file, bool custom, std::map<std::string, std::map<std::string, MappingItem>>& byCategory,
             std::map<std::string, MappingItem>& byName) {
  const json* cats = objectMember(file, "categories");
  if (!cats) return;
  for (auto it = cats->begin(); it != cats->end(); ++it) {
    const json* items = objectMember(*it, "items");
    if (!items) continue;
    auto& into = byCategory[it.key()];
    forEachTextItem(*items, [&](const std::string& en, const std::string& cn) {
      MappingItem item{en, cn, it.key(), custom};
      byName[en] = item;
      into[en] = std::move(item);
    });
  }
}

std::shared_ptr<const MappingSnapshot> build(const std::string& workDir, const Config& c) {
  auto snap = std::make_shared<MappingSnapshot>();
  snap->db = loadMappingDb(workDir, c);
  snap->custom = loadMappingCustom(workDir, c);
  std::map<std::string, std::map<std::string, MappingItem>> byCategory;
  std::map<std::string, MappingItem> byName;
  collect(snap->db, false, byCategory, byName);
  collect(snap->custom, true, byCategory, byName);
  for (auto& [name, items] : byCategory) {
    if (items.empty()) continue;
    auto& list = snap->byCategory[name];
    list.reserve(items.size());
    for (auto& [en, item] : items) list.push_back(std::move(item));
  }
  snap->everyName.reserve(byName.size());
  snap->lowerEn.reserve(byName.size());
  snap->lowerCn.reserve(byName.size());
  for (auto& [en, item] : byName) {
    snap->lowerEn.push_back(lowerCaseText(item.En));
    snap->lowerCn.push_back(lowerCaseText(item.Cn));
    snap->everyName.push_back(std::move(item));
  }
  return snap;
}

}  // namespace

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
  auto snap = build(workDir, c);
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
