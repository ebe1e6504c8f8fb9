#pragma once
// Import of local .filter files into the source filter folder.

#include <optional>
#include <string>
#include <vector>

#include "workspace/work_env.h"

namespace ls {

// Copies the files the user picks into the source folder; the names copied.
// Nothing (not an empty list) when the dialog was cancelled.
std::optional<std::vector<std::string>> importLocalFilters(const WorkEnv& env);

}  // namespace ls
