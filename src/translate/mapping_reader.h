#pragma once
// The mapping set as the manager page lists and searches it, read and merged
// once per version of its files: a 20,000-entry database takes longer to
// parse than the page may wait for one screen of rows, and the page asks
// for a screen at every scroll.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "translate/mapping_records.h"
#include "workspace/config.h"

namespace ls {

// One reading of the database and the user's entries of one game and language.
struct MappingSnapshot {
  nlohmann::json db, custom;  // as loaded: empty trees for missing or damaged files
  // Each category's entries in name order, the user's replacing the database's.
  std::map<std::string, std::vector<MappingItem>> byCategory;
  // Every name once, in name order, as search lists them: the user's entry
  // wins, else the one of the last database category holding the name.
  std::vector<MappingItem> everyName;
  // lowerCaseText of each entry's names, beside everyName.
  std::vector<std::string> lowerEn, lowerCn;
};

// Keeps the last snapshot while the two files keep their size and
// modification time. Safe to call from the server's call threads.
class MappingReader {
 public:
  std::shared_ptr<const MappingSnapshot> read(const std::string& workDir, const Config& c);
  // After the manager's own writes: a rewrite within the file system's time
  // resolution that keeps the size would otherwise go unnoticed.
  void forget();

 private:
  struct FileState {
    std::string path;
    bool exists = false;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileState&) const = default;
  };
  static FileState stateOf(const std::string& path);

  std::mutex mu_;
  uint64_t forgotten_ = 0;  // counts forget(): a reading begun before one is not kept
  FileState db_, custom_;
  std::shared_ptr<const MappingSnapshot> snapshot_;
};

}  // namespace ls
