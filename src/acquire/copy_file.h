#pragma once
// Copies one filter file for import and export.

#include <string>
#include <vector>

#include "common/status.h"

namespace ls {

// Reads `from` whole as a filter file (readWholeFile's rules: regular files
// only, within a filter's cap) and replaces `to` through a temporary file in
// the target's folder (mode 0644), so a failed copy leaves the previous
// target intact, and copying a file onto itself keeps its content.
// Errors: the reader's text for `from`, or "保存失败: <to>: <reason>" when
// the target could not be written; `writeFailed` then says which.
Status copyFile(const std::string& from, const std::string& to, bool* writeFailed = nullptr);

// What a copy of several files did not do, after its first failure:
// "<firstError>；已<verb> <done>/<total> 个，未<verb>: a.filter, b.filter".
std::string copyShortfall(const std::string& firstError, const std::string& verb, size_t done, size_t total,
                          const std::vector<std::string>& notCopied);

}  // namespace ls
