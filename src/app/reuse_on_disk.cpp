#include "app/reuse_on_disk.h"

#include "acquire/download.h"
#include "translate/mapping_db.h"

namespace ls {
namespace {

// "今天" or "3 天前".
std::string agoText(int days) { return days == 0 ? "今天" : std::to_string(days) + " 天前"; }

}  // namespace

std::string mappingReuseLine(const WorkEnv& env, const Config& c) {
  if (c.forceUpdate) return "";
  const std::optional<int> age = mappingAgeDays(env.workDir, c, env.today());
  // A date ahead of today (a clock set back) is no proof of a recent crawl.
  if (!age || *age < 0 || *age >= c.mappingMaxAgeDays) return "";
  return std::string("物品名映射") + (*age == 0 ? "" : " ") + agoText(*age) + "已更新，跳过爬取";
}

std::string filtersReuseLine(const WorkEnv& env, const Config& c) {
  if (c.forceUpdate) return "";
  const std::optional<FiltersOnDisk> onDisk = reusableFilters(env, c.mappingMaxAgeDays);
  if (!onDisk) return "";
  std::string line = "源过滤器（版本 " + onDisk->tag + "）" + agoText(onDisk->ageDays) + "已下载，跳过下载";
  if (!onDisk->unconfirmed.empty()) line += "（未能确认是否有新版本: " + onDisk->unconfirmed + "）";
  return line;
}

}  // namespace ls
