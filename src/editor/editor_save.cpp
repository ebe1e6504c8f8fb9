#include "editor/editor_save.h"

#include <memory>
#include <vector>

#include "common/files.h"
#include "editor/state.h"
#include "filter/writer.h"

namespace ls {

Status astSaveFile(astEditorState& state) {
  const std::vector<FilterBlock> blocks = state.Blocks.toVector();
  if (Status s = writeFileAtomic(state.filepath, astDocumentText(blocks), 0644); !s.ok()) return s;

  for (size_t i = 0; i < blocks.size(); ++i) {
    if (!blocks[i].isRule() || !blocks[i].RuleData->Dirty) continue;
    // A new node: the old one may be shared with the baseline.
    auto node = std::make_shared<RuleNode>(*blocks[i].RuleData);
    node->OriginalLines = LineText(astGenerateRuleLines(*node));
    node->Dirty = false;
    state.Blocks.set(i, FilterBlock::rule(std::move(node)));
  }
  state.dirty = false;
  state.originalBlks = state.Blocks;
  state.undoStack.clear();
  return Status::success();
}

}  // namespace ls
