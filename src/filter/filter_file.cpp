/*
 * Loads a filter's text through readWholeFile, then refuses content it cannot take as lines of
 * text, emptying the caller's string first.
 */
#include "filter/filter_file.h"

#include "common/files.h"

namespace ls {

Status readFilterFile(const std::string& path, std::string& text) {
  if (Status s = readWholeFile(path, text, FileKind::Filter); !s.ok()) return s;
  if (text.find('\0') != std::string::npos || text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    text.clear();
    return Status::failure("不是文本过滤器文件（二进制或 UTF-16 编码）: " + path);
  }
  // Files mixing CR and LF pass; one LF anywhere is enough.
  if (text.find('\n') == std::string::npos && text.find('\r') != std::string::npos) {
    text.clear();
    return Status::failure("不支持只用 CR 换行的文件: " + path);
  }
  return Status::success();
}

}  // namespace ls
