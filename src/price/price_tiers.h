#pragma once
// The tier a price sort reads from a rule. The filter set numbers most tiers
// ("t1", "t2divine", "maps_a_t14"), but the second game's currency-like
// categories use letters from best to worst: s, a, b, c, d, e. Those count
// as 1 to 6, so one threshold list orders both.
//
// Only the category's tier series takes part in a price sort. The set's
// exception rules ("exhide", "restex", "t3stackedex": an "ex" at either end
// of the tier) pick items out of the series on purpose, with conditions of
// their own, and have no tier in this sense.

#include <optional>

namespace ls {

struct RuleMeta;

std::optional<int> priceTierOf(const RuleMeta& meta);

}  // namespace ls
