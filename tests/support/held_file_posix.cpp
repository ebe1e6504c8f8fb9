/*
 * Tells files apart by inode number, and holds one through an exclusive lock on an open
 * descriptor.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/held_file.h"

namespace ls::test {

uint64_t fileIdentity(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

HeldFile::HeldFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  handle_ = fd;
  // Waits while another open of the file has the lock; closing the descriptor drops it.
  held_ = ::flock(fd, LOCK_EX) == 0;
}

void HeldFile::release() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
  held_ = false;
}

}  // namespace ls::test
