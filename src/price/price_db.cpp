/*
 * Builds one JSON object that maps category paths to item names and their chaos values, and reads
 * it back. A refresh asks the client for one category after another, and an exception from one is
 * logged without ending the run. The file is written once, after the loop, and only if a category
 * succeeded. Loading tells a missing file, which gives an empty result, from an unreadable or
 * malformed one, which throws.
 */
#include "price/price_db.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "common/files.h"
#include "price/price_client.h"
#include "price/price_tables.h"

namespace ls {
namespace {

std::string localTimestamp(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return buf;
}

}  // namespace

// Any gameVersion other than "POE2" selects price_db.json.
std::string priceDbPath(const std::string& workDir, const Config& config) {
  return joinPath({workDir, config.gameVersion == "POE2" ? "price_db_poe2.json" : "price_db.json"});
}

Status refreshGlobalPriceDB(const WorkEnv& env, PriceClient& client, const std::string& league, int game,
                            const std::function<void(std::chrono::milliseconds)>& pause) {
  env.log("=== 更新全局物价数据库 ===");
  env.logf("赛季: %s  版本: POE%d", league.c_str(), game);
  JsonTree db = JsonTree::object();
  int total = 0;
  int stored = 0;
  const auto& categories = priceCategories(game);
  int done = 0;
  for (const PriceCategory& c : categories) {
    // Progress counts the categories already passed, skipped ones included: three categories
    // report 0, 1 and 2 here, and 3 after the loop.
    env.reportProgress("分类", done++, static_cast<int>(categories.size()));
    if (c.lists.empty()) continue;
    env.logf("  [%s] 获取中 ...", c.path.c_str());
    try {
      const auto rows = client.fetchCategoryPrices(c.path, league, game);
      JsonTree values = JsonTree::object();
      // The client keeps one row per name, so no value overwrites another and the object's size
      // matches the count added to the total.
      for (const PriceItem& row : rows) values[row.Name] = row.ChaosValue;
      db[c.path] = std::move(values);
      env.logf("  [%s] 完成: %d 条", c.path.c_str(), static_cast<int>(rows.size()));
      total += static_cast<int>(rows.size());
      ++stored;
      if (pause) pause(std::chrono::milliseconds(300));
    } catch (const std::exception& e) {
      env.logf("  [%s] 失败: %s", c.path.c_str(), e.what());
    }
  }
  env.reportProgress("分类", done, static_cast<int>(categories.size()));
  for (const std::string& note : client.notes()) env.logf("  %s", note.c_str());
  if (stored == 0) {
    // Writing "_meta" alone would replace prices that may still be of use.
    return Status::failure("没有获取到任何分类的价格，价格数据库未更新");
  }
  db["_meta"] = {{"league", league}, {"game_version", game}, {"updated_at", localTimestamp(env.now())},
                 {"total_items", total}};
  // The path follows the configured version, not the game argument, so the caller must keep the
  // two in step.
  const std::string path = priceDbPath(env.workDir, env.config());
  // The task's own error line tells the reason; logging it here too would
  // show it twice.
  if (Status s = writeJSON(path, db); !s.ok()) return Status::failure("保存失败: " + s.error);
  env.logf("已保存: %s (%d 条)", path.c_str(), total);
  return Status::success();
}

std::optional<JsonTree> loadGlobalPriceDB(const std::string& workDir, const Config& config) {
  const std::string path = priceDbPath(workDir, config);
  if (!pathExists(path)) return std::nullopt;
  std::string text;
  if (Status s = readWholeFile(path, text, FileKind::PriceDb); !s.ok()) throw UserError(s.error);
  std::string error;
  auto tree = parseJsonTree(text, &error);
  if (!tree) throw UserError(error);
  if (!tree->is_object()) throw UserError("JSON 格式错误（不是对象）");
  return tree;
}

}  // namespace ls
