#pragma once
// A file system of a few hundred kilobytes of its own, to see what writers do
// when the disk fills up or turns read-only. Mounting needs the right to do
// so (root, or a user name space); without it the test using one is skipped.

#include <cstddef>
#include <string>

namespace ls::test {

class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  // False when it could not be mounted: GTEST_SKIP then.
  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Makes the whole disk read-only; true when it worked.
  bool makeReadOnly();

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace ls::test
