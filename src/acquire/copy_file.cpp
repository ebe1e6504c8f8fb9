#include "acquire/copy_file.h"

#include "common/files.h"

namespace ls {

Status copyFile(const std::string& from, const std::string& to) {
  std::string data;
  if (Status s = readWholeFile(from, data); !s.ok()) return s;
  return writeFileAtomic(to, data, 0644);
}

}  // namespace ls
