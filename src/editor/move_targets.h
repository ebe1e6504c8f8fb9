#pragma once
// The rules the tier list offers as targets of an item move.

#include <optional>
#include <vector>

#include "editor/category_records.h"
#include "editor/category_tables.h"

namespace ls {

struct astEditorState;

// The view rules other than `source` in the source rule's scope, in block
// order: the first category of `categories` the source belongs to, else its
// type path's first level (not exact). Rows carry ID, index, type path,
// tier, state, tier number, translations and preview colours. Null for an
// index that holds no rule.
std::optional<std::vector<EditorRule>> astGetMoveTargets(const astEditorState& st, const std::vector<catDef>& categories,
                                                         int source);

}  // namespace ls
