#pragma once
// Which service lists price each filter category of a game, and the default
// tier thresholds offered for a category.
//
// The tables are keyed by the type paths the real filters tag their rules
// with (the `Path` of a category row). Categories whose rules list no base
// types (maps and waystones are tiered by map tier) have no entry: a price
// sort could only ever leave them as they are.

#include <string>
#include <string_view>
#include <vector>

#include "price/price_records.h"

namespace ls {

// One list of the price service.
struct PriceList {
  std::string kind;  // "exchange" or "item": the overview that serves it
  std::string type;  // the service's type name; also the cache key's
};

struct PriceCategory {
  std::string path;
  std::vector<PriceList> lists;  // fetched in this order; the first row of a name wins
};

// The table of game 2, or of game 1 for any other number.
const std::vector<PriceCategory>& priceCategories(int game);
// The category of `path` in that table; null when it cannot be price-sorted.
const PriceCategory* findPriceCategory(int game, std::string_view path);

// The default thresholds of a category path, highest tier first; the general
// fallback 1: 50, 2: 10, 3: 2, 4: 0 for a path without a row.
std::vector<TierThreshold> defaultThresholds(std::string_view path);

}  // namespace ls
