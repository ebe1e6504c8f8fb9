#include "workspace/folder_choice.h"

#include <algorithm>

#include "common/files.h"

namespace ls {

static bool controlCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f;
}

Status checkChosenFolder(const std::string& what, const std::string& path) {
  if (std::any_of(path.begin(), path.end(), controlCharacter)) {
    std::string shown = path;
    std::replace_if(shown.begin(), shown.end(), controlCharacter, '?');
    return Status::failure(what + "的路径含有控制字符: " + shown);
  }
  // "/..." on Linux; a drive ("C:/...", "C:\\...") or a share on Windows, where a
  // leading "/" alone is relative to the current drive.
  if (path.empty() || !pathFromUtf8(path).is_absolute()) return Status::failure(what + "必须是绝对路径: " + path);
  if (!pathExists(path)) return Status::failure(what + "不存在: " + path);
  if (!isDirectory(path)) return Status::failure(what + "不是文件夹: " + path);
  return Status::success();
}

}  // namespace ls
