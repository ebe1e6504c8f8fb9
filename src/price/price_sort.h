#pragma once
// Price-based re-tiering of one category: which base types a price list and
// tier thresholds would move to which tier's rule, and the moves themselves.
// Both run on the editor state; the caller holds the editor lock and has
// fetched the prices before taking it.

#include <string>
#include <vector>

#include "price/price_records.h"

namespace ls {

struct astEditorState;
struct catDef;

// The category's tier series (its rules with a tier, see priceTierOf) takes
// part; exception and untiered rules keep their items. Each quoted BaseType
// value of the series is judged once, at its first rule, in block and value
// order, priced by its name (or, for a value stored as a translation, by its
// English name), case-insensitively. The first threshold, highest first,
// that the price reaches gives the target tier. An item kept: below every
// threshold, already in a rule of that tier, or its tier has no enabled rule
// (a note then says so, unless the category has no rule of the tier at
// all). The target is the first enabled rule of the tier.
PriceSortPreview buildPricePreview(const astEditorState& st, const catDef& category,
                                   const std::vector<PriceItem>& prices, const std::vector<TierThreshold>& thresholds);

// Performs the preview's moves as one journal entry "价格排序: <name>", each
// as the tier list's base-type move of the value as stored; a move that
// fails is skipped. Returns the number performed; with no moves nothing is
// recorded.
int applyPriceMoves(astEditorState& st, const std::string& categoryName, const PriceSortPreview& preview);

}  // namespace ls
