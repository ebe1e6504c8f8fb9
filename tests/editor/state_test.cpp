// The editor state's own operations: rule lookup and the undo journal.
#include "editor/state.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "filter/parser.h"

namespace ls {
namespace {

using test::errorOf;
using test::kDisabledRule;
using test::kHideRule;
using test::kShowRule;

// Builds the state straight from parsed text, so no file behind the path is read. The baseline is
// copied right after parsing, which lets tests compare Blocks with originalBlks to see whether
// undo went all the way back.
astEditorState stateOf(const std::string& text) {
  astEditorState st;
  st.filepath = "/nowhere/x.filter";
  st.Blocks = BlockList(parseFilterText(text, TagMap{}));
  st.originalBlks = st.Blocks;
  return st;
}

// A rule without a font size gives -1, which keeps "none set" apart from a real size. An index
// that is not a rule still throws, through getRuleNode.
int fontSize(const astEditorState& st, int index) { return st.getRuleNode(index).Styles.FontSize.value_or(-1); }

// Edits through editRule, which marks the rule dirty but records no undo entry. A test that wants
// the change undoable must save a snapshot before calling this.
void setFontSize(astEditorState& st, int index, int size) {
  st.editRule(index, [&](RuleNode& n) { n.Styles.FontSize = size; });
}

TEST(EditorState, GetRuleNodeRefusesWhatIsNotARule) {
  astEditorState st = stateOf(test::kSmallFilter);
  ASSERT_EQ(st.Blocks.size(), 9u);
  // Covers a negative index, non-rule blocks inside the list, 9 as the first index past the end of
  // nine blocks, and one far beyond it.
  for (int index : {-1, test::kRawBlock, 2, 8, 9, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(errorOf([&] { st.getRuleNode(index); }), "无效的规则索引");
  }
  // A rule block whose node is missing is no rule either.
  st.Blocks.set(kShowRule, FilterBlock{"Rule", SharedText(), nullptr});
  EXPECT_EQ(errorOf([&] { st.getRuleNode(kShowRule); }), "无效的规则索引");
  EXPECT_EQ(st.getRuleNode(kHideRule).State, "hide");
  EXPECT_EQ(st.getRuleNode(kDisabledRule).State, "disabled");
}

TEST(EditorState, GetRuleByIdFindsTheFirstRuleWithThatId) {
  astEditorState st = stateOf(test::kSmallFilter);
  const std::string id = st.getRuleNode(kHideRule).ID;
  // Give the disabled rule the same ID, as source edits can leave two alike.
  st.editRule(kDisabledRule, [&](RuleNode& n) { n.ID = id; });
  auto [node, index] = st.getRuleByID(id);
  EXPECT_EQ(index, kHideRule);
  // Compares addresses: the lookup must return the node held in the list, not an equal copy.
  EXPECT_EQ(node, &st.getRuleNode(kHideRule));

  EXPECT_EQ(errorOf([&] { st.getRuleByID("nope1234"); }), "未找到规则 ID: nope1234");
  // Rules read from source text have an empty ID; it addresses none of them.
  st.editRule(kShowRule, [](RuleNode& n) { n.ID.clear(); });
  EXPECT_EQ(errorOf([&] { st.getRuleByID(""); }), "未找到规则 ID: ");
}

TEST(EditorState, UndoOfBlockEntriesRestoresEachBlockAndReturnsTheDescription) {
  astEditorState st = stateOf(test::kSmallFilter);
  EXPECT_EQ(errorOf([&] { st.astUndo(); }), "没有可撤销的操作");

  // Each entry is saved before its edit, because it holds the state to go back to: here size 40,
  // as loaded.
  st.saveBlockUndo("first", {kShowRule});
  setFontSize(st, kShowRule, 20);
  // By now the show rule has size 20, so undoing this entry gives 20 and only the older entry
  // brings back 40.
  st.saveBlockUndo("second", {kHideRule, kShowRule});
  setFontSize(st, kShowRule, 30);
  setFontSize(st, kHideRule, 31);
  // Cleared so that the check after the undo proves the undo itself set the flag, not the edits
  // above.
  st.dirty = false;

  EXPECT_EQ(st.astUndo(), "second");
  EXPECT_EQ(fontSize(st, kShowRule), 20);
  // The hide rule had no font size when loaded, so undo must remove the value rather than leave
  // some default.
  EXPECT_EQ(fontSize(st, kHideRule), -1);
  EXPECT_TRUE(st.dirty) << "undo marks the document changed";
  EXPECT_EQ(st.astUndo(), "first");
  EXPECT_EQ(fontSize(st, kShowRule), 40);
  EXPECT_EQ(st.Blocks.toVector(), st.originalBlks.toVector()) << "back to the document as loaded";
  EXPECT_TRUE(st.dirty) << "also when the document equals the saved file";
  EXPECT_EQ(errorOf([&] { st.astUndo(); }), "没有可撤销的操作");
}

TEST(EditorState, UndoOfAFullEntryRestoresTheWholeList) {
  astEditorState st = stateOf(test::kSmallFilter);
  // The copied vector shares its rule nodes with the document, which makes the address comparison
  // at the end meaningful.
  const auto before = st.Blocks.toVector();
  st.saveFullUndo("删除规则");
  // The hide rule has the higher index, so it goes first; erasing the show rule first would shift
  // it.
  st.Blocks.erase(kHideRule);
  st.Blocks.erase(kShowRule);
  setFontSize(st, 3, 44);  // the disabled rule, moved up by two
  EXPECT_EQ(st.astUndo(), "删除规则");
  EXPECT_EQ(st.Blocks.toVector(), before);
  EXPECT_EQ(&st.getRuleNode(kHideRule), before[kHideRule].RuleData.get()) << "restored without copying the rules";
}

TEST(EditorState, ABlockSnapshotOutsideTheListIsSkipped) {
  astEditorState st = stateOf(test::kSmallFilter);
  // Saved while the list has nine blocks, so index 7 is still valid here.
  st.saveBlockUndo("two rules", {kShowRule, 7});
  setFontSize(st, kShowRule, 20);
  // Removes blocks 8, 7 and 6, leaving 0 to 5. The snapshot for 7 then has no place to go, and
  // undo must neither throw nor grow the list.
  for (int i = 0; i < 3; ++i) st.Blocks.erase(st.Blocks.size() - 1);  // now 6 blocks
  EXPECT_EQ(st.astUndo(), "two rules");
  EXPECT_EQ(st.Blocks.size(), 6u);
  EXPECT_EQ(fontSize(st, kShowRule), 40) << "the snapshot inside the list is still restored";
}

// Blocks and rules are shared between the document, the baseline and the
// journal; none of them may see a change made to another.
TEST(EditorState, SnapshotsAndTheBaselineNeverChangeWithTheDocument) {
  astEditorState st = stateOf(test::kSmallFilter);
  st.saveBlockUndo("block", {kShowRule});
  st.saveFullUndo("full");
  // Ten edits in a row, ending at 29, check that neither the first change nor a later one to an
  // already edited rule reaches the snapshots, which must stay at 40.
  for (int size = 20; size < 30; ++size) setFontSize(st, kShowRule, size);
  st.Blocks.erase(kHideRule);
  // Inserting at the front moves the show rule down by one, hence kShowRule + 1 in the last
  // checks. The erased hide rule came after it and does not affect its index.
  st.Blocks.insert(0, FilterBlock::raw(SharedText("# new")));

  ASSERT_EQ(st.undoStack.size(), 2u);
  const astUndoEntry& block = st.undoStack[0];
  const astUndoEntry& full = st.undoStack[1];
  ASSERT_EQ(block.Snapshots.size(), 1u);
  EXPECT_EQ(block.Snapshots[0].Index, kShowRule);
  EXPECT_EQ(block.Snapshots[0].Block.RuleData->Styles.FontSize, 40);
  EXPECT_FALSE(block.Snapshots[0].Block.RuleData->Dirty);
  // An entry saved for single blocks carries only Snapshots, one saved for the whole list only
  // FullBlocks.
  EXPECT_FALSE(block.FullBlocks.has_value());
  ASSERT_TRUE(full.FullBlocks.has_value());
  EXPECT_TRUE(full.Snapshots.empty());
  EXPECT_EQ(full.FullBlocks->size(), 9u);
  EXPECT_EQ((*full.FullBlocks)[kShowRule].RuleData->Styles.FontSize, 40);
  EXPECT_EQ((*full.FullBlocks)[kHideRule].RuleData->State, "hide");
  EXPECT_EQ(st.originalBlks.size(), 9u);
  EXPECT_EQ(st.originalBlks[kShowRule].RuleData->Styles.FontSize, 40);

  EXPECT_EQ(fontSize(st, kShowRule + 1), 29) << "the edited document itself";
  EXPECT_TRUE(st.getRuleNode(kShowRule + 1).Dirty);
  EXPECT_TRUE(st.dirty);
}

}  // namespace
}  // namespace ls

namespace ls {
namespace {

// One player action may record several entries (block and full ones mixed,
// the same rule twice); folded, they are one undo and one redo, and both
// land exactly on the document before and after the action.
TEST(EditorState, OneActionIsOneUndoAndOneRedo) {
  astEditorState st = stateOf(test::kSmallFilter);
  // Recorded outside the action; folding must leave this older entry separate.
  st.saveBlockUndo("before", {kHideRule});
  setFontSize(st, kHideRule, 33);
  const auto start = st.Blocks.toVector();

  // Undone newest first, "c" gives sizes 20 and 33, "b" brings back the erased rule, and "a"
  // returns the show rule to 40. In another order a later snapshot could overwrite an earlier one.
  const int result = st.asOneAction("价格排序: 通货", [&] {
    st.saveBlockUndo("a", {kShowRule});
    setFontSize(st, kShowRule, 20);
    st.saveFullUndo("b");
    // The disabled rule lies after the other two, so their indices stay valid for the next entry.
    st.Blocks.erase(kDisabledRule);
    st.saveBlockUndo("c", {kShowRule, kHideRule});
    setFontSize(st, kShowRule, 21);
    setFontSize(st, kHideRule, 34);
    return 7;
  });
  EXPECT_EQ(result, 7);
  const auto after = st.Blocks.toVector();
  // Three entries became one, next to "before".
  ASSERT_EQ(st.undoStack.size(), 2u);

  // The second round checks that a redo leaves an entry that can be undone again in full.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(st.astUndo(), "价格排序: 通货");
    EXPECT_EQ(st.Blocks.toVector(), start);
    EXPECT_EQ(st.astRedo(), "价格排序: 通货");
    EXPECT_EQ(st.Blocks.toVector(), after);
  }
  EXPECT_EQ(st.astUndo(), "价格排序: 通货");
  EXPECT_EQ(st.astUndo(), "before");
  EXPECT_EQ(st.Blocks.toVector(), st.originalBlks.toVector());
}

TEST(EditorState, AnActionThatRecordsOneOrNoEntryKeepsItAsItIs) {
  astEditorState st = stateOf(test::kSmallFilter);
  // An action that records nothing must not leave an empty step that an undo would appear to
  // ignore.
  st.asOneAction("nothing", [] {});
  EXPECT_TRUE(st.undoStack.empty());
  st.asOneAction("一键隐藏", [&] {
    st.saveBlockUndo("隐藏 1 条规则", {kShowRule});
    setFontSize(st, kShowRule, 20);
  });
  ASSERT_EQ(st.undoStack.size(), 1u);
  EXPECT_TRUE(st.undoStack[0].Parts.empty()) << "a single entry needs no folding";
  // The entry takes the action's description in place of the one it was saved with.
  EXPECT_EQ(st.astUndo(), "一键隐藏");
  EXPECT_EQ(fontSize(st, kShowRule), 40);
}

// What an action did before it failed stays one undoable step.
TEST(EditorState, AFailingActionIsFoldedToo) {
  astEditorState st = stateOf(test::kSmallFilter);
  EXPECT_THROW(st.asOneAction("drag",
                              [&] {
                                st.saveBlockUndo("a", {kShowRule});
                                setFontSize(st, kShowRule, 20);
                                // A second entry before the throw makes folding necessary; the
                                // exception must still reach the caller afterwards.
                                st.saveBlockUndo("b", {kHideRule});
                                setFontSize(st, kHideRule, 21);
                                throw UserError("second chip");
                              }),
               UserError);
  ASSERT_EQ(st.undoStack.size(), 1u);
  EXPECT_EQ(st.astUndo(), "drag");
  EXPECT_EQ(st.Blocks.toVector(), st.originalBlks.toVector());
}

}  // namespace
}  // namespace ls
