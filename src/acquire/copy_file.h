#pragma once
// Copies one filter file for import and export.

#include <string>

#include "common/status.h"

namespace ls {

// Reads `from` whole and replaces `to` through a temporary file in the
// target's folder (mode 0644), so a failed copy leaves the previous target
// intact, and copying a file onto itself keeps its content.
// Errors: "open|read <from>: ..." or the write error of the target.
Status copyFile(const std::string& from, const std::string& to);

}  // namespace ls
