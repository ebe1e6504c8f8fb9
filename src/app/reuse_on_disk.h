#pragma once
// What the one-click run takes from disk instead of going to the sites: a
// recent name mapping and recent source filters of the same release. Each
// check gives the log line that says so, or "" when the step is to run.

#include <string>

#include "workspace/work_env.h"

namespace ls {

// "物品名映射 3 天前已更新，跳过爬取" when the mapping of both scripts is
// younger than the configured age and no update is forced.
std::string mappingReuseLine(const WorkEnv& env, const Config& c);

// "源过滤器（版本 v1.2）2 天前已下载，跳过下载" likewise for the filters, when
// they are also of the release to use (for "latest" the code host is asked;
// when it cannot be, the line says so and the files are used).
std::string filtersReuseLine(const WorkEnv& env, const Config& c);

}  // namespace ls
