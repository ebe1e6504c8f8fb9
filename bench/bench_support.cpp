/*
 * Seeds a throwaway work folder for benchmarks: a real filter is copied in first, then a mapping
 * is built from the quoted names read back from that copy.
 */
#include "bench_support.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/files.h"

namespace ls::bench {

namespace fs = std::filesystem;

BenchDir::BenchDir() {
  std::string tmpl = (fs::temp_directory_path() / "lootsmith-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl holds the real folder name afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

BenchDir::~BenchDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

void BenchDir::addRealFilter(const std::string& fileName) const {
  fs::create_directories(path_ + "/output/poe1");
  // Throws if the copy already exists, so add each file once per folder.
  fs::copy_file(std::string(LS_REALDATA_DIR) + "/poe1/" + fileName, path_ + "/output/poe1/" + fileName);
}

void BenchDir::addMappingOfQuotedNames(const std::string& fileName) const {
  const auto text = readFile(path_ + "/output/poe1/" + fileName);
  if (!text) throw std::runtime_error("filter missing: " + fileName);
  nlohmann::json m = nlohmann::json::object();
  for (const auto& n : quotedNames(*text)) m[n] = "译名·" + n;
  fs::create_directories(path_ + "/mappings/poe1/cn");
  if (!writeFileAtomic(path_ + "/mappings/poe1/cn/mapping.json", m.dump(2)).ok()) {
    throw std::runtime_error("cannot write the mapping");
  }
}

std::set<std::string> quotedNames(const std::string& text) {
  std::set<std::string> names;
  for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    names.insert(text.substr(open + 1, close - open - 1));
    // Resumes after the closing quote: in "A" "B", open 0 and close 2 give A, then the search
    // finds 4, not the gap between.
    open = close;
  }
  return names;
}

}  // namespace ls::bench
