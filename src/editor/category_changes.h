#pragma once
// The change list: rules that differ from the baseline (the document as
// last loaded or saved) in their state or in any line.

#include <string_view>
#include <vector>

#include "editor/block_list.h"
#include "editor/category_records.h"
#include "translate/name_table.h"

namespace ls {

// The state shown for the side of a created or deleted rule that has none.
inline constexpr std::string_view kNoState = "—";

// Pairs the rules of both lists by rule ID, so blocks inserted or removed
// before a rule do not change what it is compared with. A paired rule is
// listed when its state or any of its lines (as the writer puts them)
// differs, those lines in its details; a rule without a partner (created,
// duplicated, extracted; deleted) is always listed, its missing side "—".
// Continuing rules take part. Block order of the current list; a deleted rule
// comes where it stood, before the next rule that is still there.
// Moved item names are given as `mapping` translates them, when it does.
std::vector<ChangeInfo> changeList(const BlockList& current, const BlockList& baseline,
                                   const NameTable* mapping = nullptr);

}  // namespace ls
