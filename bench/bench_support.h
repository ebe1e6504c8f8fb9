#pragma once
// What the benchmarks share: a work folder seeded with real filters and a
// mapping that names every quoted value of a filter.

#include <set>
#include <string>

namespace ls::bench {

// A fresh work folder under the system's temporary folder, removed with
// everything in it when the object dies.
class BenchDir {
 public:
  BenchDir();
  ~BenchDir();
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::string& path() const { return path_; }
  // Copies the real POE1 filter `fileName` into the output folder, as an
  // annotation run leaves it.
  void addRealFilter(const std::string& fileName) const;
  // A Simplified POE1 mapping giving every quoted value of the output filter
  // `fileName` the name "译名·<value>", as after a scrape.
  void addMappingOfQuotedNames(const std::string& fileName) const;

 private:
  std::string path_;
};

// Every value the filter text puts in double quotes.
std::set<std::string> quotedNames(const std::string& text);

}  // namespace ls::bench
