/*
 * Mounts a tmpfs of limited size on a fresh temporary folder and takes both away again. When the
 * mount is refused the folder exists but mounted_ stays false.
 */
#include "support/small_disk.h"

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace ls::test {

SmallDisk::SmallDisk(size_t bytes) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ls-disk-XXXXXX").string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  // mkdtemp writes the chosen name over the X's, hence the writable, terminated copy.
  if (!::mkdtemp(name.data())) return;
  path_ = name.data();
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  // Detaching works even while files are open. It comes before rmdir, which cannot remove a mount
  // point.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  if (!path_.empty()) ::rmdir(path_.c_str());
}

bool SmallDisk::makeReadOnly() {
  return mounted_ && ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace ls::test
