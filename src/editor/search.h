#pragma once
// The two rule searches: a typed text against a rule's tags and item names
// in English and both Chinese scripts, and an item copied in the game
// against the rules that would catch it. Both look at the view rules only
// (see category_match.h) and return full summary rows except StartLine and
// EndLine, which stay 0.

#include <string_view>
#include <vector>

#include "editor/block_list.h"
#include "editor/category_records.h"
#include "editor/search_index.h"
#include "editor/search_records.h"
#include "filter/tags.h"
#include "translate/name_table.h"

namespace ls {

// The editor state's translation tables that the searches read.
struct SearchTables {
  const NameTable& mapping;     // English -> the chosen script
  const NameTable& altMapping;  // English -> the other script
  const TagMap& altTagsMap;     // tag value -> the other script
};

// The longest search text, in characters: item names and tags are far
// shorter, and a longer text only makes each comparison slower.
inline constexpr size_t kMaxSearchChars = 100;
// UserError "搜索文本过长（最多 100 个字符）" for a longer `query`.
void requireSearchText(std::string_view query);

// Rules whose translated type or tier, type path or tier tag, translation of
// those by `altTagsMap`, BaseType values (or their translation by `mapping`,
// else by `altMapping`) or Class values (or their translation by `mapping`)
// match `query`, ignoring case. A value matches when it contains the query
// or the query contains it. Block order; empty for an empty query.
// `index` must have been made with the same tables; the overload without
// one prepares the names for this call only.
std::vector<EditorRule> searchRules(const BlockList& blocks, std::string_view query, const SearchTables& tables,
                                    SearchIndex& index);
std::vector<EditorRule> searchRules(const BlockList& blocks, std::string_view query, const SearchTables& tables);

struct scoredRule {
  EditorRule Rule;
  // 3: a BaseType value equal to the item's base type, ignoring case;
  // 2: a partial or translated base-type match; 1: only the class matches.
  int score = 0;
  // A value of the rule is the copied base type under a translation (its
  // English name, or its translation in either script, equals it ignoring
  // case). Ranks the rule first among those of score 2.
  bool named = false;
};

// The rules that would catch `item` (its BaseType and ItemClass only), best
// score first, named before unnamed among equal scores, then block order.
// Empty when both are empty.
std::vector<scoredRule> scoreItemRules(const BlockList& blocks, const ClipboardItemInfo& item,
                                       const SearchTables& tables, SearchIndex& index);
std::vector<scoredRule> scoreItemRules(const BlockList& blocks, const ClipboardItemInfo& item,
                                       const SearchTables& tables);

}  // namespace ls
