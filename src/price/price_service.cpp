/*
 * Connects the editor's category tree with the price client, the price tables and the sort.
 * Operations ask env_ for the current settings when they are called, so a changed game takes
 * effect on the next call. Those that need a category's prices resolve its path under the editor
 * lock, let go, and then fetch. A preview takes the lock a second time to compute against the
 * filter as it is by then, and applying runs the same path with the moves performed before the
 * lock is released.
 */
#include "price/price_service.h"

#include <thread>

#include "editor/category_tables.h"
#include "editor/editor_session.h"
#include "editor/state.h"
#include "price/price_cache.h"
#include "price/price_client.h"
#include "price/price_db.h"
#include "price/price_sort.h"
#include "price/price_tables.h"

namespace ls {

// Holds its own copy of the path, which stays valid after the editor lock is gone.
struct PriceService::Found {
  std::string path;
};

PriceService::PriceService(EditorSession& editor, std::function<WorkEnv()> env, std::shared_ptr<priceCache> cache)
    : pause([](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }),
      editor_(editor),
      env_(std::move(env)),
      cache_(std::move(cache)) {}

// The mutex lets concurrent first callers share one cache. env_ runs while it is held, so env_
// must not call back into cache(). The work folder is fixed at creation; a later change in env_
// does not move the cache.
std::shared_ptr<priceCache> PriceService::cache() {
  std::lock_guard<std::mutex> lock(cacheMu_);
  if (!cache_) {
    const WorkEnv env = env_();
    cache_ = std::make_shared<priceCache>(env.clock, env.workDir);
  }
  return cache_;
}

// The check comes first, so without http no cache is made.
PriceClient PriceService::client(const WorkEnv& env) {
  if (!env.http) throw UserError("价格服务不可用");
  return PriceClient(*env.http, *cache(), env.config().endpoints, pause);
}

// Any setting other than "POE2" counts as the first game.
static int configuredGame(const WorkEnv& env) { return env.config().gameVersion == "POE2" ? 2 : 1; }

// A null whenNoFilter skips the filter check, which lets plain price lists be fetched with no
// filter loaded.
PriceService::Found PriceService::lookUp(const std::string& category, const char* whenNoFilter) {
  const EditorAccess editor = editor_.access();
  if (whenNoFilter) editor.require(whenNoFilter);
  auto cat = editor_.activeCategory(editor, category);
  if (!cat) throw UserError("未知分类: " + category);
  return {cat->Path};
}

// An unknown category answers false here instead of throwing.
bool PriceService::PriceIsSortable(const std::string& category) {
  const WorkEnv env = env_();
  const std::optional<catDef> cat = editor_.activeCategory(editor_.access(), category);
  return cat && findPriceCategory(configuredGame(env), cat->Path) != nullptr;
}

// A known category without thresholds of its own still gets the general ones from
// defaultThresholds; only an unknown one gives nothing.
std::optional<std::vector<TierThreshold>> PriceService::PriceGetDefaults(const std::string& category) {
  const std::optional<catDef> cat = editor_.activeCategory(editor_.access(), category);
  if (!cat) return std::nullopt;
  return defaultThresholds(cat->Path);
}

std::vector<PriceLeague> PriceService::PriceGetLeagues() {
  const WorkEnv env = env_();
  return client(env).fetchLeagues(configuredGame(env));
}

std::vector<PriceItem> PriceService::PriceFetchPrices(const std::string& category, const std::string& league) {
  // Looked up first, so an unknown category fails before any request is made.
  const Found f = lookUp(category, nullptr);
  const WorkEnv env = env_();
  return client(env).fetchCategoryPrices(f.path, league, configuredGame(env));
}

PriceSortPreview PriceService::preview(const std::string& category, const std::string& league,
                                       const std::vector<TierThreshold>& thresholds, bool apply, int* moved) {
  const Found f = lookUp(category, "未加载过滤器");
  const WorkEnv env = env_();
  // Kept in a variable because its notes are read after the fetch.
  PriceClient priceClient = client(env);
  const std::vector<PriceItem> prices = priceClient.fetchCategoryPrices(f.path, league, configuredGame(env));
  // The filter may have been replaced or edited while the prices came in:
  // everything is looked up afresh under the lock.
  const EditorAccess editor = editor_.access();
  astEditorState& st = editor.require();
  auto cat = editor_.activeCategory(editor, category);
  if (!cat) throw UserError("未知分类: " + category);
  PriceSortPreview p = buildPricePreview(st, *cat, prices, thresholds);
  // Prices from a stored reply are said first, with their age.
  const auto& stale = priceClient.notes();
  p.Notes.insert(p.Notes.begin(), stale.begin(), stale.end());
  // The moves hold block indexes, which are right only for the state they were computed from, so
  // they are performed under the same lock. moved is written only here and may be null when apply
  // is false.
  if (apply) *moved = applyPriceMoves(st, category, p);
  return p;
}

PriceSortPreview PriceService::PriceGetPreview(const std::string& category, const std::string& league,
                                               const std::vector<TierThreshold>& thresholds) {
  return preview(category, league, thresholds, false, nullptr);
}

// Takes no earlier preview: prices and moves are worked out anew, so the result can differ from
// what was shown. The count leaves out moves that were skipped.
int PriceService::PriceApplySort(const std::string& category, const std::string& league,
                                 const std::vector<TierThreshold>& thresholds) {
  int moved = 0;
  preview(category, league, thresholds, true, &moved);
  return moved;
}

std::optional<JsonTree> PriceService::PriceLoadGlobalDB() {
  const WorkEnv env = env_();
  return loadGlobalPriceDB(env.workDir, env.config());
}

// Uses the caller's env throughout for the game, so a setting changed while the task runs does not
// switch games midway.
Status PriceService::refreshGlobalDB(const WorkEnv& env, const std::string& league) {
  PriceClient c = client(env);
  return refreshGlobalPriceDB(env, c, league, configuredGame(env), pause);
}

}  // namespace ls
