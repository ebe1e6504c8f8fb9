#include "editor/state.h"

#include <algorithm>
#include <iterator>

#include "common/status.h"

namespace ls {

const RuleNode& astEditorState::getRuleNode(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= Blocks.size()) throw UserError("无效的规则索引");
  const FilterBlock& b = Blocks[static_cast<size_t>(index)];
  if (!b.isRule()) throw UserError("无效的规则索引");
  return *b.RuleData;
}

std::pair<const RuleNode*, int> astEditorState::getRuleByID(const std::string& id) const {
  // An empty ID addresses nothing: every rule read from source text has it.
  if (id.empty()) throw UserError("未找到规则 ID: ");
  const RuleNode* found = nullptr;
  int at = -1;
  Blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (!found && b.isRule() && b.RuleData->ID == id) {
      found = b.RuleData.get();
      at = static_cast<int>(i);
    }
  });
  if (!found) throw UserError("未找到规则 ID: " + id);
  return {found, at};
}

// Blocks and nodes are immutable and shared, so a snapshot is a copy of the
// references: later edits replace blocks and never change what it holds.
void astEditorState::saveBlockUndo(const std::string& description, const std::vector<int>& indices) {
  astUndoEntry e;
  e.Description = description;
  e.Snapshots.reserve(indices.size());
  for (int i : indices) e.Snapshots.push_back({i, Blocks[static_cast<size_t>(i)]});
  undoStack.push_back(std::move(e));
  redoStack.clear();
}

void astEditorState::saveFullUndo(const std::string& description) {
  astUndoEntry e;
  e.Description = description;
  e.FullBlocks = Blocks;
  undoStack.push_back(std::move(e));
  redoStack.clear();
}

namespace {

// Puts `e` into `blocks` and returns the entry that puts back what it
// replaced: undo gives the entry for redo and redo the one for undo.
astUndoEntry applyEntry(BlockList& blocks, astUndoEntry e) {
  astUndoEntry back;
  back.Description = e.Description;
  if (!e.Parts.empty()) {
    // The newest part first; the returned parts, applied the same way, then
    // replay them oldest first.
    back.Parts.reserve(e.Parts.size());
    for (auto it = e.Parts.rbegin(); it != e.Parts.rend(); ++it) back.Parts.push_back(applyEntry(blocks, std::move(*it)));
    return back;
  }
  if (e.FullBlocks) {
    back.FullBlocks = std::move(blocks);
    blocks = std::move(*e.FullBlocks);
    return back;
  }
  back.Snapshots.reserve(e.Snapshots.size());
  for (auto& s : e.Snapshots) {
    // A snapshot whose index left the list is skipped, and not recorded.
    if (s.Index < 0 || static_cast<size_t>(s.Index) >= blocks.size()) continue;
    back.Snapshots.push_back({s.Index, blocks[static_cast<size_t>(s.Index)]});
    blocks.set(static_cast<size_t>(s.Index), std::move(s.Block));
  }
  // Restoring in reverse undoes the entry even when an index repeats in it.
  std::reverse(back.Snapshots.begin(), back.Snapshots.end());
  return back;
}

}  // namespace

std::string astEditorState::astUndo() {
  if (undoStack.empty()) throw UserError("没有可撤销的操作");
  astUndoEntry e = std::move(undoStack.back());
  undoStack.pop_back();
  redoStack.push_back(applyEntry(Blocks, std::move(e)));
  dirty = true;
  return redoStack.back().Description;
}

std::string astEditorState::astRedo() {
  if (redoStack.empty()) throw UserError("没有可重做的操作");
  astUndoEntry e = std::move(redoStack.back());
  redoStack.pop_back();
  undoStack.push_back(applyEntry(Blocks, std::move(e)));
  dirty = true;
  return undoStack.back().Description;
}

void astEditorState::foldJournalSince(size_t mark, const std::string& description) {
  if (undoStack.size() <= mark) return;
  astUndoEntry group;
  group.Description = description;
  if (undoStack.size() == mark + 1) {
    group = std::move(undoStack.back());
    group.Description = description;
  } else {
    group.Parts.assign(std::make_move_iterator(undoStack.begin() + static_cast<std::ptrdiff_t>(mark)),
                       std::make_move_iterator(undoStack.end()));
  }
  undoStack.resize(mark);
  undoStack.push_back(std::move(group));
}

void astEditorState::clearJournal() {
  undoStack.clear();
  redoStack.clear();
}

}  // namespace ls
