#pragma once
// The price operations the page calls. Prices are fetched (or taken from the
// cache) before the editor lock is taken: a fetch may take three attempts of
// fifteen seconds, and the editor must not freeze meanwhile. The lock is held
// only to look the category up and to compute and perform the moves.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/json_form.h"
#include "common/status.h"
#include "price/price_records.h"
#include "workspace/work_env.h"

namespace ls {

class EditorSession;
class PriceClient;
class priceCache;

class PriceService {
 public:
  using Pause = std::function<void(std::chrono::milliseconds)>;

  // `cache` may be null: one is made on first use, on `env`'s clock and in
  // its work folder.
  PriceService(EditorSession& editor, std::function<WorkEnv()> env, std::shared_ptr<priceCache> cache = nullptr);

  // Category names are those of the editor's category tree; the game is the
  // one the settings name at the call.
  bool PriceIsSortable(const std::string& category);
  std::optional<std::vector<TierThreshold>> PriceGetDefaults(const std::string& category);
  // The service's leagues, the current challenge league first.
  std::vector<PriceLeague> PriceGetLeagues();
  std::vector<PriceItem> PriceFetchPrices(const std::string& category, const std::string& league);
  PriceSortPreview PriceGetPreview(const std::string& category, const std::string& league,
                                   const std::vector<TierThreshold>& thresholds);
  int PriceApplySort(const std::string& category, const std::string& league, const std::vector<TierThreshold>& thresholds);
  // Null when no refresh has written the file yet.
  std::optional<JsonTree> PriceLoadGlobalDB();

  // The refresh task's body, for the game `env` names.
  Status refreshGlobalDB(const WorkEnv& env, const std::string& league);

  std::shared_ptr<priceCache> cache();
  // Waits between requests; tests may shorten the 300 ms pause of the refresh.
  Pause pause;

 private:
  PriceClient client(const WorkEnv& env);
  // The category's path and exact flag under the editor lock; throws
  // "未知分类: <name>", or `whenNoFilter` when given and no filter is loaded.
  struct Found;
  Found lookUp(const std::string& category, const char* whenNoFilter);
  PriceSortPreview preview(const std::string& category, const std::string& league,
                           const std::vector<TierThreshold>& thresholds, bool apply, int* moved);

  EditorSession& editor_;
  std::function<WorkEnv()> env_;
  std::mutex cacheMu_;
  std::shared_ptr<priceCache> cache_;
};

}  // namespace ls
