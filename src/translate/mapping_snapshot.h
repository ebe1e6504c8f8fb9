#pragma once
// One reading of a mapping set's database and user's file, merged the way
// the manager page lists and searches them. The entries point into the
// loaded trees instead of copying names: a page needs 200 rows of a list
// that may hold 20,000.

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "translate/mapping_records.h"

namespace ls {

// One entry as a file of the snapshot holds it.
struct MappingEntry {
  const std::string* en;
  const std::string* cn;
  const std::string* category;
  bool custom;  // from the user's file
  MappingItem item() const { return MappingItem{*en, *cn, *category, custom}; }
};

class MappingSnapshot {
 public:
  // The trees as loaded: empty ones for missing or damaged files.
  MappingSnapshot(nlohmann::json db, nlohmann::json custom);
  MappingSnapshot(const MappingSnapshot&) = delete;
  MappingSnapshot& operator=(const MappingSnapshot&) = delete;

  const nlohmann::json& db() const { return db_; }
  const nlohmann::json& custom() const { return custom_; }
  // The category's entries in name (byte) order, the user's replacing the
  // database's of the same name; empty for a category without any.
  const std::vector<MappingEntry>& category(const std::string& name) const;
  // Every name whose English or Chinese text, lower-cased, holds `lowerNeedle`,
  // each once and in name order: the user's entry wins, else the one of the
  // last database category (in name order) holding it. The first search
  // indexes the set; opening a category never waits for that.
  std::vector<const MappingEntry*> search(std::string_view lowerNeedle) const;

 private:
  void indexForSearch() const;

  nlohmann::json db_, custom_;
  std::map<std::string, std::vector<MappingEntry>, std::less<>> byCategory_;
  mutable std::once_flag indexed_;
  mutable std::vector<MappingEntry> everyName_;
  mutable std::vector<std::string> lowerEn_, lowerCn_;  // beside everyName_
};

}  // namespace ls
