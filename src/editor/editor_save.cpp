#include "editor/editor_save.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/files.h"
#include "editor/state.h"
#include "filter/writer.h"

namespace ls {

namespace {

// Content equal, whatever the dirty flags say.
bool sameContent(const RuleNode& edited, const RuleNode& read) {
  if (edited.Dirty == read.Dirty) return edited == read;
  RuleNode copy = edited;
  copy.Dirty = read.Dirty;
  return copy == read;
}

// A rule edited back to what was read (toggled away and back, a colour set
// and reset) is written from its lines as read, byte for byte, not in the
// canonical layout: only rules that really changed show in a diff. Rules are
// paired with the baseline by ID, so inserted or removed blocks do not matter.
BlockList settleUnchangedRules(const astEditorState& state) {
  BlockList out = state.Blocks;  // shares its chunks until a block is settled
  std::unordered_map<std::string_view, const FilterBlock*> baseline;
  bool indexed = false;
  for (size_t i = 0; i < state.Blocks.size(); ++i) {
    const FilterBlock& b = state.Blocks[i];
    if (!b.isRule() || !b.RuleData->Dirty || b.RuleData->ID.empty()) continue;
    const FilterBlock* read = nullptr;
    if (i < state.originalBlks.size() && state.originalBlks[i].isRule() &&
        state.originalBlks[i].RuleData->ID == b.RuleData->ID) {
      read = &state.originalBlks[i];
    } else {
      if (!indexed) {
        state.originalBlks.forEach([&](size_t, const FilterBlock& o) {
          if (o.isRule()) baseline.emplace(o.RuleData->ID, &o);
        });
        indexed = true;
      }
      auto it = baseline.find(b.RuleData->ID);
      if (it != baseline.end()) read = it->second;
    }
    if (read && !read->RuleData->Dirty && sameContent(*b.RuleData, *read->RuleData)) out.set(i, *read);
  }
  return out;
}

// An annotated document (one whose rules carry "# >>" name notes) has the
// notes of its edited rules written fresh from the mapping; a document
// without notes gets none.
bool carriesNameNotes(const BlockList& blocks) {
  bool found = false;
  blocks.forEach([&](size_t, const FilterBlock& b) {
    if (found || !b.isRule()) return;
    for (const std::string& line : b.RuleData->ExtraLines) {
      if (isNameNoteLine(line)) {
        found = true;
        return;
      }
    }
  });
  return found;
}

}  // namespace

Status astSaveFile(astEditorState& state, bool keepJournal) {
  BlockList saved = settleUnchangedRules(state);
  const NoteNames lookup = [&](std::string_view english) -> const std::string* {
    auto it = state.mapping.find(english);
    return it == state.mapping.end() ? nullptr : &it->second;
  };
  const NoteNames* names = carriesNameNotes(state.originalBlks) ? &lookup : nullptr;
  // Each edited rule is written once into lines that become its lines as
  // read; the document is then those lines copied, as for any clean rule.
  for (size_t i = 0; i < saved.size(); ++i) {
    const FilterBlock& b = saved[i];
    if (!b.isRule() || !b.RuleData->Dirty) continue;
    // A new node: the old one may be shared with the baseline.
    auto node = std::make_shared<RuleNode>(*b.RuleData);
    node->OriginalLines = LineText(astGenerateRuleLines(*node, names));
    node->Dirty = false;
    saved.set(i, FilterBlock::rule(std::move(node)));
  }
  // A filter opened through a link (one kept in a synced folder, say) is
  // written where the link points: replacing the link by a file would cut
  // the player's copy off from it.
  if (Status s = writeFileAtomic(linkTarget(state.filepath), astDocumentText(saved.toVector()), 0644); !s.ok()) {
    return s;
  }
  state.Blocks = std::move(saved);
  state.dirty = false;
  state.originalBlks = state.Blocks;
  if (!keepJournal) state.clearJournal();
  return Status::success();
}

}  // namespace ls
