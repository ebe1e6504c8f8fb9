#pragma once
// What a clipboard lookup sends to the page with the "overlay-item" event.

#include <vector>

#include "common/page_record.h"
#include "editor/category_records.h"
#include "editor/match_records.h"
#include "editor/search_records.h"

namespace ls {

struct OverlayResult {
  ClipboardItemInfo Item;
  std::vector<EditorRule> Rules;  // best match first, as the item search answers
  std::optional<ItemMatchResult> Applied;  // the rule the game applies; null without a filter
};

template <>
struct page::Record<OverlayResult> {
  static constexpr const char* name = "OverlayResult";
  static constexpr const char* doc = "A clipboard lookup: the copied item's header and the rules that catch it.";
  static void fields(auto& f) {
    f("item", &OverlayResult::Item);
    f("rules", &OverlayResult::Rules, page::alwaysList, "Best match first; [] when no filter is loaded.");
    f("applied", &OverlayResult::Applied, "The rule the game applies; null when no filter is loaded.");
  }
};

}  // namespace ls
