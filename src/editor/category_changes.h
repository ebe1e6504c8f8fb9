#pragma once
// The change list: rules whose state differs from the baseline (the document
// as last loaded or saved).

#include <vector>

#include "editor/block_list.h"
#include "editor/category_records.h"

namespace ls {

// Pairs blocks by position, not by rule identity: after an insertion or a
// deletion the rules behind it meet whatever the baseline holds at the same
// place. Positions where either block is no rule with a node are skipped;
// continuing rules take part. Block order.
std::vector<ChangeInfo> changeList(const BlockList& current, const BlockList& baseline);

}  // namespace ls
