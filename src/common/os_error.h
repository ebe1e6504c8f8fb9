#pragma once
// The reasons the system gives for a failed file operation, in the user's
// language: a player who reads "保存失败" needs to know whether the disk is
// full, read-only or the folder gone, not an English system text.

#include <string>

namespace ls {

// The reason for `err` (an errno value); the system's own text for the rare
// ones without a translation.
std::string systemReason(int err);

}  // namespace ls
