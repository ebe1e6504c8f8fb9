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

// Every BaseType value of the category's rules, in block and value order, is
// priced by its name (or, for a value stored as a translation, by its
// English name), case-insensitively. The first threshold, highest first,
// that the price reaches gives the target tier; an item already in a rule of
// that tier, below every threshold, or whose target tier no rule of the
// category has, is kept. The target is the category's first rule of the tier.
PriceSortPreview buildPricePreview(const astEditorState& st, const catDef& category,
                                   const std::vector<PriceItem>& prices, const std::vector<TierThreshold>& thresholds);

// Performs the preview's moves after one full snapshot "价格排序: <name>",
// each as the tier list's base-type move of the value as stored; a move that
// fails is skipped. Returns the number performed; with no moves nothing is
// recorded.
int applyPriceMoves(astEditorState& st, const std::string& categoryName, const PriceSortPreview& preview);

}  // namespace ls
