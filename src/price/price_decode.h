#pragma once
// Turns the price service's replies into PriceItem rows. Decoding is
// tolerant: unknown members are ignored, member names match without regard
// to letter case, and a missing or non-numeric value counts as 0. A row whose
// value is infinite, not a number or negative is dropped. Each returns
// nothing when the body is not JSON of the expected outline.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "price/price_records.h"

namespace ls {

// Current interface, currency-like list: each line's name and icon come from
// the item of the same id ("items" or "core"."items"); its value is in the
// primary currency, converted to chaos by "core"."rates"."chaos" unless the
// primary is chaos. The primary currency has no line of its own; when the
// list names it among its "items" it is added worth one primary unit
// (not to a list without lines: that one has no prices at all).
// `lines` is set to the number of lines the reply had.
std::optional<std::vector<PriceItem>> decodeExchangeOverview(std::string_view body, size_t* lines = nullptr);

// Item lists: rows with "chaosValue" and "divineValue", or with
// "primaryValue" in the currency of "core" as the second game's are. A row
// is named by its base type when it has one, else by its name; of the rows
// of one name, the one a filter tier means (price_lines.h).
std::optional<std::vector<PriceItem>> decodeItemOverview(std::string_view body, size_t* lines = nullptr);

// Leagues: a bare array of {id, name}, the current challenge league first.
std::optional<std::vector<PriceLeague>> decodeLeagues(std::string_view body);

}  // namespace ls
