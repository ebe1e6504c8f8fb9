#pragma once
// The manager page's reading of the mapping set, kept while its files stay
// as they were: the page asks for a screen of rows at every scroll, and
// parsing and merging a 20,000-entry database costs a hundred times what
// answering a screen from the kept reading does (bench/mapping_bench.cpp).

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "translate/mapping_snapshot.h"
#include "workspace/config.h"

namespace ls {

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
