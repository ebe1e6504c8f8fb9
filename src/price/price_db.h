#pragma once
// The global price database: for one league and game, the chaos value of
// every item of every price-sortable category, fetched in one go and kept
// as price_db.json (price_db_poe2.json for the second game) in the work
// directory.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/json_form.h"
#include "common/status.h"
#include "workspace/work_env.h"

namespace ls {

class PriceClient;

// The file of the configured game version.
std::string priceDbPath(const std::string& workDir, const Config& config);

// Fetches every category of `game`'s table, logging each, and replaces the
// file atomically with the categories that arrived and "_meta". A category
// that fails is logged and left out. When none arrives the file is left as
// it was (it may hold an earlier refresh) and the refresh fails, as it does
// when the file cannot be written.
Status refreshGlobalPriceDB(const WorkEnv& env, PriceClient& client, const std::string& league, int game,
                            const std::function<void(std::chrono::milliseconds)>& pause);

// The file's object; nothing when there is no file. Throws UserError with the
// read or parse error.
std::optional<JsonTree> loadGlobalPriceDB(const std::string& workDir, const Config& config);

}  // namespace ls
