#pragma once
// Applying the player's list of edits to a filter: again after a new version
// of the filter set was translated, or on demand in the editor.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/block_list.h"
#include "editor/edits_model.h"

namespace ls {

struct astEditorState;

// Each rule block's identity (type path, tier and its place among rules with
// the same tags); nothing for raw blocks.
// Rules for which `skip` is true get none and are not counted.
std::vector<std::optional<RuleRef>> ruleRefsOf(const BlockList& blocks,
                                               const std::function<bool(const RuleNode&)>& skip = nullptr);

struct ApplyCounts {
  int Applied = 0;        // applied now or already in the file
  int NotApplicable = 0;  // each with its reason on the edit
  bool Changed = false;   // the document changed
};

// Applies `edits` in order to the loaded document of `st`, addressing rules
// by their identity in the document as it was before the first edit. Sets
// each edit's Applied and Reason. An edit the document already holds counts
// as applied and changes nothing. When the document changed, one journal
// entry "重新应用我的修改" takes it back whole, and the state is dirty.
ApplyCounts applyMyEdits(astEditorState& st, std::vector<MyEdit>& edits);

// The edit that takes `e` back (dropping an edit from the list).
MyEdit reversedEdit(const MyEdit& e);

// The log line (and the editor's notice) of one filter's re-application:
// "已重新应用我的修改: <file>: 应用 N 项, 无法应用 M 项".
std::string reapplyReport(const std::string& file, const ApplyCounts& counts);

}  // namespace ls
