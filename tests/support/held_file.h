#pragma once
// What tests ask the system about a file beyond its content.

#include <cstdint>
#include <string>

namespace ls::test {

// The file's identity on its disk (the inode, the file index on Windows):
// the same after an update in place, another after a replacement. 0 when
// there is no such file.
uint64_t fileIdentity(const std::string& path);

// A file held the way writeFileAtomic holds its temporary file while it
// saves: a lock on Linux, an open handle that shares nothing on Windows.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path);
  ~HeldFile() { release(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool held() const { return held_; }
  void release();

 private:
  bool held_ = false;
  long long handle_ = -1;
};

}  // namespace ls::test
