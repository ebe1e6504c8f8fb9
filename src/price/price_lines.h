#pragma once
// Which line of an item list stands for a name as a filter tier means it.
//
// An item list prices one name many times: a unique with 5 or 6 links, a gem
// at every level, quality and corruption, several uniques on one base type.
// A tier of the set matches the item as it drops: unlinked and uncorrupted,
// and a gem at level 1 without quality. A base type shared by several
// uniques takes the value of the most valuable of them, as the set's unique
// tiers do (a base goes high when a valuable unique can drop on it; its
// cheap siblings are the price of that safety). A line with only a handful
// of listings is one seller's ask; it counts only when nothing better listed
// prices the name.

#include <optional>
#include <string>
#include <vector>

#include "price/price_records.h"

namespace ls {

// A line this few listings or fewer yields to a better-listed one.
inline constexpr int kFewListings = 4;

struct ItemLine {
  PriceItem item;  // named as filters match it: the base type, else the name
  int links = 0;
  bool corrupted = false;
  bool gem = false;  // a gem line: level and quality say which variant
  int gemLevel = 0;
  int gemQuality = 0;
  std::optional<int> listings;  // absent when the service does not say
};

// One row per name, in the order the names first appear.
std::vector<PriceItem> chooseLines(const std::vector<ItemLine>& lines);

}  // namespace ls
