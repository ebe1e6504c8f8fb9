#include "editor/state.h"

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
}

void astEditorState::saveFullUndo(const std::string& description) {
  astUndoEntry e;
  e.Description = description;
  e.FullBlocks = Blocks;
  undoStack.push_back(std::move(e));
}

std::string astEditorState::astUndo() {
  if (undoStack.empty()) throw UserError("没有可撤销的操作");
  astUndoEntry e = std::move(undoStack.back());
  undoStack.pop_back();
  if (e.FullBlocks) {
    Blocks = std::move(*e.FullBlocks);
  } else {
    for (auto& s : e.Snapshots) {
      if (s.Index >= 0 && static_cast<size_t>(s.Index) < Blocks.size()) {
        Blocks.set(static_cast<size_t>(s.Index), std::move(s.Block));
      }
    }
  }
  dirty = true;
  return e.Description;
}

}  // namespace ls
