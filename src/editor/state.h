#pragma once
// The editor state of the one loaded filter, and its undo journal.
//
// Locking: the editor lock guards the loaded state and everything reachable
// from it; it is reached only through an EditorAccess (editor_session.h).
// The binding of an editor operation takes the lock at its start and holds it
// until it returns; loading reads and parses the file without it and takes it
// only to install the new state.

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "editor/block_list.h"
#include "filter/model.h"
#include "filter/tags.h"
#include "translate/name_table.h"

namespace ls {

struct BlockSnapshot {
  int Index = 0;
  FilterBlock Block;
};

// One journal entry: block snapshots, a full snapshot, or the entries of one
// player action (Parts, oldest first), undone and redone together.
struct astUndoEntry {
  std::string Description;
  std::vector<BlockSnapshot> Snapshots;
  std::optional<BlockList> FullBlocks;
  std::vector<astUndoEntry> Parts;
};

struct astEditorState {
  std::string filepath;
  // Its name in the list of the output folder's filters; "" for a file opened from elsewhere.
  std::string listedName;
  BlockList Blocks;
  BlockList originalBlks;  // baseline: the document as loaded or last saved
  std::vector<astUndoEntry> undoStack;
  // Entries undone since the last edit, newest last; each holds what its
  // undo replaced. Every new journal entry, a load and a save empty it.
  std::vector<astUndoEntry> redoStack;
  bool dirty = false;
  // IDs of rules found commented out at a strictness level whose tags would
  // show them: the filter's author (or the user) turned them off, and no
  // level brings them back. Kept across levels, saves and undo.
  std::unordered_set<std::string> heldDisabled;
  // ID -> the state the player last gave the rule with the state switches.
  // While the rule is still in it, strictness leaves the rule alone; once
  // undo or another edit moved it on, the entry no longer counts.
  std::unordered_map<std::string, std::string> playerStates;
  TagMap tagsMap;         // tag translations of the current language
  NameTable mapping;      // item names of the current language
  TagMap altTagsMap;      // the other language's tag translations
  NameTable altMapping;   // the other language's item names
  bool traditional = false;  // the tables above are of the Traditional script

  // The node of the rule block at `index`; throws UserError("无效的规则索引").
  const RuleNode& getRuleNode(int index) const;
  // The first rule whose ID is `id`, with its index; throws
  // UserError("未找到规则 ID: <id>"), also for an empty `id`.
  std::pair<const RuleNode*, int> getRuleByID(const std::string& id) const;
  // Both record the entry every edit makes before it changes anything, and
  // so end what could be redone.
  void saveBlockUndo(const std::string& description, const std::vector<int>& indices);
  void saveFullUndo(const std::string& description);
  // Throws UserError("没有可撤销的操作") on an empty journal.
  std::string astUndo();
  // Re-applies the newest undone entry and returns its description; throws
  // UserError("没有可重做的操作") when there is none.
  std::string astRedo();
  // Empties both journals (a save).
  void clearJournal();

  // Runs `action` and folds every journal entry it records into one entry
  // described as `description`, so that one player action (a price sort, a
  // drag of several chips) is one undo and one redo. The entries are folded
  // also when `action` throws, so that what it did stays undoable.
  template <class F>
  decltype(auto) asOneAction(const std::string& description, F&& action) {
    struct Fold {
      astEditorState& st;
      const std::string& description;
      size_t mark;
      ~Fold() { st.foldJournalSince(mark, description); }
    } fold{*this, description, undoStack.size()};
    return action();
  }
  // Folds the entries from `mark` on into one; nothing when there are none.
  void foldJournalSince(size_t mark, const std::string& description);

  // Replaces the rule at `index` with an edited copy and marks it and the
  // state dirty: edit(node) changes the copy.
  template <class F>
  void editRule(int index, F&& edit) {
    auto node = std::make_shared<RuleNode>(getRuleNode(index));
    edit(*node);
    node->Dirty = true;
    Blocks.set(static_cast<size_t>(index), FilterBlock::rule(std::move(node)));
    dirty = true;
  }
};

}  // namespace ls
