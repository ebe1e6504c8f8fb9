#include "acquire/copy_file.h"

#include "common/files.h"

namespace ls {

Status copyFile(const std::string& from, const std::string& to, bool* writeFailed) {
  if (writeFailed) *writeFailed = false;
  std::string data;
  if (Status s = readWholeFile(from, data, FileKind::Filter); !s.ok()) return s;
  if (Status s = writeFileAtomic(to, data, 0644); !s.ok()) {
    if (writeFailed) *writeFailed = true;
    return Status::failure("保存失败: " + s.error);
  }
  return Status::success();
}

std::string copyShortfall(const std::string& firstError, const std::string& verb, size_t done, size_t total,
                          const std::vector<std::string>& notCopied) {
  std::string text = firstError + "；已" + verb + " " + std::to_string(done) + "/" + std::to_string(total) + " 个，未" +
                     verb + ": ";
  for (size_t i = 0; i < notCopied.size(); ++i) text += (i ? ", " : "") + notCopied[i];
  return text;
}

}  // namespace ls
