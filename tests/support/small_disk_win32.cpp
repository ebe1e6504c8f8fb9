#include "support/small_disk.h"

namespace ls::test {

// Windows mounts no small file system for a test: the tests using one skip.
SmallDisk::SmallDisk(size_t) {}
SmallDisk::~SmallDisk() = default;
bool SmallDisk::makeReadOnly() { return false; }

}  // namespace ls::test
