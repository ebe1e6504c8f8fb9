#pragma once
// Reading a filter file as the game reads it: UTF-8 text with line feeds.
// The editor and the translation read sources through this one door, so a
// file one of them refuses is never taken by the other.

#include <string>

#include "common/status.h"

namespace ls {

// The whole text of the filter file at `path`. Fails with the reader's text
// for what is not a regular file or is larger than a filter's cap (see
// readWholeFile), and with "不是文本过滤器文件（二进制或 UTF-16 编码）:
// <path>" or "不支持只用 CR 换行的文件: <path>" for text that would read as a
// filter without rules and be written back as such.
Status readFilterFile(const std::string& path, std::string& text);

}  // namespace ls
