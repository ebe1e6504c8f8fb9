// The inspector's style edits, through the bound operations the page calls.
#include "editor/style_edits.h"

#include <gtest/gtest.h>
#include <regex>

#include "editor_fixture.h"
#include "filter/writer.h"

namespace ls {
namespace {

using test::EditorTest;
using test::errorOf;

// Block 0: a rule with every style action; block 2: a hidden rule with a
// custom sound as the file writes it and a commented-out one.
const std::string kStyled =
    "Show # $type->currency $tier->t1\n"
    "\tBaseType == \"Chaos Orb\"\n"
    "\tSetTextColor 1 1 1 255\n"
    "\tSetFontSize 40\n"
    "\tPlayAlertSoundPositional 2 150\n"
    "\tPlayEffect Blue\n"
    "\tMinimapIcon 1 Blue Circle\n"
    "\n"
    "Hide # $type->maps $tier->t2\n"
    "\tMapTier >= 14\n"
    "\tCustomAlertSound \"old.mp3\" 300\n"
    "\t#CustomAlertSound \"commented.mp3\"\n";
// These are positions in state().Blocks, not a count of rules: what stands between the two rules
// takes an index of its own, so the second rule is 2 and not 1.
constexpr int kStyledRule = 0, kSoundRule = 2;

// GoogleTest builds a new fixture object for each TEST_F, so what one test loads or edits is not
// left in the fixture for the next. A test starts with no filter loaded and has to call loadText
// before it looks at a block.
struct StyleEdits : EditorTest {
  // The rule's text as a save would now write it.
  std::string ruleText(int index) {
    // The writer hands back lines without their line ends. Adding "\n" to each one gives text laid
    // out like kStyled, so a whole rule can be compared with one literal.
    std::string out;
    for (const auto& line : astGenerateRuleLines(node(index))) out += line + "\n";
    return out;
  }
  // An accepted edit adds one entry and EditorUndo takes it off again, so after a fresh load 0
  // means that no edit was recorded.
  size_t journal() { return state().undoStack.size(); }
};

// Takes each edit through the same round: load, edit, check the record and the written text, undo,
// check that the block is back. The cases run through EditorSession's operations with run, so the
// journal entry and the dirty flags are tested together with the change of style.
TEST_F(StyleEdits, EachEditChangesItsGroupRecordsOneEntryAndUndoesWhole) {
  // The index has to repeat the block number that the edit's lambda passes as a literal. The
  // checks read the block at index, so with two different numbers they would look at a rule the
  // edit never touched.
  struct Case {
    const char* name;
    int index;
    std::function<void(App&)> edit;
    const char* description;
    std::string written;  // the rule as written after the edit
  } cases[] = {
      {"text colour", kStyledRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateColor, 0, "text", 255, 0, 0, 255); }, "修改颜色",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 255 0 0 255\n"
       "\tSetFontSize 40\n\tPlayAlertSoundPositional 2 150\n\tPlayEffect Blue\n\tMinimapIcon 1 Blue Circle\n"},
      {"border colour", kStyledRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateColor, 0, "border", 1, 2, 3, 4); }, "修改颜色",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
       "\tSetBorderColor 1 2 3 4\n\tSetFontSize 40\n\tPlayAlertSoundPositional 2 150\n\tPlayEffect Blue\n"
       "\tMinimapIcon 1 Blue Circle\n"},
      {"background colour", kStyledRule,
       [](App& a) { a.editor().run(&EditorSession::EditorUpdateColor, 0, "bg", 0, 0, 0, 255); }, "修改颜色",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
       "\tSetBackgroundColor 0 0 0 255\n\tSetFontSize 40\n\tPlayAlertSoundPositional 2 150\n\tPlayEffect Blue\n"
       "\tMinimapIcon 1 Blue Circle\n"},
      {"font size 18", kStyledRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateFontSize, 0, 18); }, "修改字号",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
       "\tSetFontSize 18\n\tPlayAlertSoundPositional 2 150\n\tPlayEffect Blue\n\tMinimapIcon 1 Blue Circle\n"},
      {"font size 45", kSoundRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateFontSize, 2, 45); }, "修改字号",
       "Hide # $type->maps $tier->t2\n\tMapTier >= 14\n\tSetFontSize 45\n\tCustomAlertSound \"old.mp3\" 300\n"
       "\t#CustomAlertSound \"commented.mp3\"\n"},
      {"sound of a positional rule", kStyledRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateSound, 0, 5, 200); }, "修改音效",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
       "\tSetFontSize 40\n\tPlayAlertSoundPositional 5 200\n\tPlayEffect Blue\n\tMinimapIcon 1 Blue Circle\n"},
      {"sound of a rule without one", kSoundRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateSound, 2, 5, 200); }, "修改音效",
       "Hide # $type->maps $tier->t2\n\tMapTier >= 14\n\tPlayAlertSound 5 200\n"
       "\tCustomAlertSound \"old.mp3\" 300\n\t#CustomAlertSound \"commented.mp3\"\n"},
      {"sound 0 removes it", kStyledRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateSound, 0, 0, 300); }, "修改音效",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
       "\tSetFontSize 40\n\tPlayEffect Blue\n\tMinimapIcon 1 Blue Circle\n"},
      {"custom sound replaces the built-in one", kStyledRule,
       [](App& a) { a.editor().run(&EditorSession::EditorUpdateCustomSound, 0, "\"my sound.mp3\""); }, "修改自定义音效",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
       "\tSetFontSize 40\n\tCustomAlertSound \"my sound.mp3\"\n\tPlayEffect Blue\n\tMinimapIcon 1 Blue Circle\n"},
      {"custom sound replaces the file's own line", kSoundRule,
       [](App& a) { a.editor().run(&EditorSession::EditorUpdateCustomSound, 2, "new.mp3"); }, "修改自定义音效",
       "Hide # $type->maps $tier->t2\n\tMapTier >= 14\n\tCustomAlertSound \"new.mp3\"\n"
       "\t#CustomAlertSound \"commented.mp3\"\n"},
      {"clearing the custom sound removes the file's line too", kSoundRule,
       [](App& a) { a.editor().run(&EditorSession::EditorUpdateCustomSound, 2, ""); }, "修改自定义音效",
       "Hide # $type->maps $tier->t2\n\tMapTier >= 14\n\t#CustomAlertSound \"commented.mp3\"\n"},
      {"temporary beam", kStyledRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateEffect, 0, "Red", true); }, "修改光柱",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
       "\tSetFontSize 40\n\tPlayAlertSoundPositional 2 150\n\tPlayEffect Red Temp\n\tMinimapIcon 1 Blue Circle\n"},
      {"no beam", kStyledRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateEffect, 0, "", true); }, "修改光柱",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
       "\tSetFontSize 40\n\tPlayAlertSoundPositional 2 150\n\tMinimapIcon 1 Blue Circle\n"},
      {"icon size 0", kStyledRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateMinimapIcon, 0, 0, "Red", "Star"); },
       "修改小地图图标",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
       "\tSetFontSize 40\n\tPlayAlertSoundPositional 2 150\n\tPlayEffect Blue\n\tMinimapIcon 0 Red Star\n"},
      {"icon size -1 removes it", kStyledRule, [](App& a) { a.editor().run(&EditorSession::EditorUpdateMinimapIcon, 0, -1, "", ""); },
       "修改小地图图标",
       "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
       "\tSetFontSize 40\n\tPlayAlertSoundPositional 2 150\n\tPlayEffect Blue\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading again for each case keeps the edits from piling up: the texts in the table all start
    // from kStyled, and the journal has to be empty for the count of 1 below to hold.
    loadText(kStyled);
    const FilterBlock before = state().Blocks[static_cast<size_t>(c.index)];
    c.edit(app);
    // This is an ASSERT because the next two lines call back() on the stack, which is undefined on
    // an empty one. A failure here ends the whole test, so the remaining cases do not run.
    ASSERT_EQ(journal(), 1u);
    EXPECT_EQ(state().undoStack.back().Description, c.description);
    // One snapshot, because each of these edits touches a single block.
    EXPECT_EQ(state().undoStack.back().Snapshots.size(), 1u);
    // Comparing the whole rule also catches a lost neighbour or a line in the wrong place. A new
    // line goes to its group's position and not to the end: the border colour 1 2 3 4 lands
    // between SetTextColor and SetFontSize, and size 45 in the second rule lands before its
    // CustomAlertSound line.
    EXPECT_EQ(ruleText(c.index), c.written);
    // The edit marks both the rule and the filter as changed. Undo has to clear the rule's mark
    // again, as checked below; the filter's own flag is checked only here.
    EXPECT_TRUE(node(c.index).Dirty);
    EXPECT_TRUE(state().dirty);

    // Undo answers with the description of the entry it took back, the same text that the entry
    // was recorded with.
    EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), c.description);
    EXPECT_EQ(state().Blocks[static_cast<size_t>(c.index)], before);
    EXPECT_FALSE(node(c.index).Dirty);
    EXPECT_EQ(journal(), 0u);
  }
}

// Setting a custom sound takes the place of the built-in one for good. The rule starts with
// PlayAlertSoundPositional 2 150; after "x.mp3" and then "" neither sound is written, so clearing
// does not bring the old line back. The second half does it in the other order, with a built-in
// sound set on top of a custom one.
TEST_F(StyleEdits, ACustomSoundSetAndClearedLeavesNoSoundAtAll) {
  loadText(kStyled);
  app.editor().run(&EditorSession::EditorUpdateCustomSound, kStyledRule, "x.mp3");
  app.editor().run(&EditorSession::EditorUpdateCustomSound, kStyledRule, "");
  EXPECT_EQ(ruleText(kStyledRule),
            "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetTextColor 1 1 1 255\n"
            "\tSetFontSize 40\n\tPlayEffect Blue\n\tMinimapIcon 1 Blue Circle\n");
  // A built-in sound set while a custom one is there stays unwritten.
  app.editor().run(&EditorSession::EditorUpdateCustomSound, kStyledRule, "y.mp3");
  app.editor().run(&EditorSession::EditorUpdateSound, kStyledRule, 3, 100);
  // The style keeps the number 3 although the written rule leaves it out, so the model and the
  // text differ here on purpose of the test: a check of the text alone would not show that the
  // edit arrived.
  EXPECT_EQ(node(kStyledRule).Styles.AlertSound, 3);
  // The search text is also the start of PlayAlertSoundPositional, so this one check rules out
  // both forms.
  EXPECT_EQ(ruleText(kStyledRule).find("PlayAlertSound"), std::string::npos);
  // Two custom sounds, one clearing and one built-in sound make four entries. The last counts too,
  // though its value is not written.
  EXPECT_EQ(journal(), 4u);
}

// In a disabled rule the leading # belongs to the rule's state, so its CustomAlertSound line is
// the rule's own and clearing removes it. That differs from kSoundRule, an active rule, where the
// line starting with # is a comment and stays.
TEST_F(StyleEdits, TheFilesCustomSoundLineGoesInADisabledRule) {
  loadText();  // block 5 is commented out and has "#\tCustomAlertSound ..."
  app.editor().run(&EditorSession::EditorUpdateCustomSound, test::kDisabledRule, "");
  EXPECT_EQ(ruleText(test::kDisabledRule), "#Show # $type->maps $tier->t3\n#\tMapTier >= 14\n");
}

// A refused edit throws its message and leaves nothing behind. Three causes are tried in turn: no
// filter loaded, an index that does not name an editable rule, and a value outside what the
// operation takes.
TEST_F(StyleEdits, RefusedEdits) {
  using Edit = std::function<void(App&, int)>;
  // The values here are all acceptable, so the index is the only thing left to refuse. Keep them
  // so when adding an operation.
  const std::pair<const char*, Edit> edits[] = {
      {"colour", [](App& a, int i) { a.editor().run(&EditorSession::EditorUpdateColor, i, "text", 1, 2, 3, 4); }},
      {"font size", [](App& a, int i) { a.editor().run(&EditorSession::EditorUpdateFontSize, i, 30); }},
      {"sound", [](App& a, int i) { a.editor().run(&EditorSession::EditorUpdateSound, i, 1, 100); }},
      {"custom sound", [](App& a, int i) { a.editor().run(&EditorSession::EditorUpdateCustomSound, i, "a.mp3"); }},
      {"effect", [](App& a, int i) { a.editor().run(&EditorSession::EditorUpdateEffect, i, "Red", false); }},
      {"icon", [](App& a, int i) { a.editor().run(&EditorSession::EditorUpdateMinimapIcon, i, 1, "Red", "Star"); }},
  };
  // This loop has to come before loadText, since it needs the state without a filter. The lambda
  // captures edit, a structured binding, which standard C++ permits from C++20 on.
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    EXPECT_EQ(errorOf([&] { edit(app, 0); }), "无效的规则索引") << "no filter loaded";
  }
  loadText();
  for (const auto& [name, edit] : edits) {
    // A negative index, a block that is not a rule and the two high indices give the same message
    // as a missing filter, so a caller cannot tell these causes apart by the text.
    for (int index : {-1, test::kRawBlock, 8, 9}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(index));
      EXPECT_EQ(errorOf([&] { edit(app, index); }), "无效的规则索引");
    }
  }

  // The lambdas below address block 1 by a literal, while the comparison at the end reads
  // kShowRule. The comparison covers the edits only as long as the two are the same block.
  const FilterBlock before = state().Blocks[test::kShowRule];
  // Numbers are taken one step outside a limit where possible: 17 and 46 for the font range 18-45,
  // 17 for sounds 1-16, 301 for volume 0-300. The sound and icon messages leave out the value that
  // means removal, which is 0 for a sound and -1 for an icon; those are accepted, as the next test
  // shows.
  struct Case {
    const char* name;
    std::function<void(App&)> edit;
    std::string error;
  } cases[] = {
      {"font size 17", [](App& a) { a.editor().run(&EditorSession::EditorUpdateFontSize, 1, 17); }, "字号范围: 18-45"},
      {"font size 46", [](App& a) { a.editor().run(&EditorSession::EditorUpdateFontSize, 1, 46); }, "字号范围: 18-45"},
      {"line break in a sound file", [](App& a) { a.editor().run(&EditorSession::EditorUpdateCustomSound, 1, "a.mp3\nShow"); },
       "音效文件名不能包含换行符"},
      {"line break in a beam colour", [](App& a) { a.editor().run(&EditorSession::EditorUpdateEffect, 1, "Red\r", false); }, "文本中不能包含换行符"},
      {"line break in an icon shape", [](App& a) { a.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, 0, "Red", "St\nar"); },
       "文本中不能包含换行符"},
      {"icon without colour", [](App& a) { a.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, 0, "", "Star"); }, "小地图图标需要颜色和形状"},
      {"icon without shape", [](App& a) { a.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, 2, "Red", ""); }, "小地图图标需要颜色和形状"},
      // Values the game refuses, with the whole filter, are refused here.
      {"colour -1", [](App& a) { a.editor().run(&EditorSession::EditorUpdateColor, 1, "text", -1, 0, 0, 255); }, "颜色值范围: 0-255"},
      {"colour 300", [](App& a) { a.editor().run(&EditorSession::EditorUpdateColor, 1, "bg", 0, 300, 0, 255); }, "颜色值范围: 0-255"},
      {"alpha 256", [](App& a) { a.editor().run(&EditorSession::EditorUpdateColor, 1, "border", 0, 0, 0, 256); }, "颜色值范围: 0-255"},
      {"sound 17", [](App& a) { a.editor().run(&EditorSession::EditorUpdateSound, 1, 17, 100); }, "音效编号范围: 1-16"},
      {"sound -2", [](App& a) { a.editor().run(&EditorSession::EditorUpdateSound, 1, -2, 100); }, "音效编号范围: 1-16"},
      {"volume 301", [](App& a) { a.editor().run(&EditorSession::EditorUpdateSound, 1, 3, 301); }, "音量范围: 0-300"},
      {"volume -1", [](App& a) { a.editor().run(&EditorSession::EditorUpdateSound, 1, 3, -1); }, "音量范围: 0-300"},
      {"beam with an extra word", [](App& a) { a.editor().run(&EditorSession::EditorUpdateEffect, 1, "Red Temp", false); }, "无效的光柱颜色: Red Temp"},
      {"beam colour unknown", [](App& a) { a.editor().run(&EditorSession::EditorUpdateEffect, 1, "Magenta", true); }, "无效的光柱颜色: Magenta"},
      {"icon size 3", [](App& a) { a.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, 3, "Red", "Star"); }, "小地图图标大小范围: 0-2"},
      {"icon colour unknown", [](App& a) { a.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, 0, "Black", "Star"); }, "无效的图标颜色: Black"},
      {"icon shape unknown", [](App& a) { a.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, 0, "Red", "Blob"); }, "无效的图标形状: Blob"},
      {"icon shape with case", [](App& a) { a.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, 0, "Red", "star"); }, "无效的图标形状: star"},
  };
  // The filter is not loaded again between cases. As every edit has to be refused, the journal
  // must stay at 0 the whole way through, and an entry left by one case would show in the later
  // ones too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf([&] { c.edit(app); }), c.error);
    EXPECT_EQ(journal(), 0u);
  }
  // One comparison after the loop is enough, because a partial change made by any case would still
  // be in the block here.
  EXPECT_EQ(state().Blocks[test::kShowRule], before);
  EXPECT_FALSE(state().dirty);
}

// The ends of every range, and every colour and shape word the real filters
// use, are accepted.
TEST_F(StyleEdits, TheEndsOfEachRangeAreAccepted) {
  // Loaded once: the edits below and the words from the real filters are all applied one after
  // another to block 1.
  loadText();
  const std::function<void()> edits[] = {
      [&] { app.editor().run(&EditorSession::EditorUpdateColor, 1, "text", 0, 0, 0, 0); },
      [&] { app.editor().run(&EditorSession::EditorUpdateColor, 1, "bg", 255, 255, 255, 255); },
      [&] { app.editor().run(&EditorSession::EditorUpdateSound, 1, 1, 0); },
      [&] { app.editor().run(&EditorSession::EditorUpdateSound, 1, 16, 300); },
      [&] { app.editor().run(&EditorSession::EditorUpdateSound, 1, 0, 999); },  // 0 removes the sound; its volume is not used
      [&] { app.editor().run(&EditorSession::EditorUpdateEffect, 1, "Purple", true); },
      [&] { app.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, 0, "Grey", "UpsideDownHouse"); },
      [&] { app.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, 2, "Cyan", "Raindrop"); },
      [&] { app.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, -1, "", ""); },
  };
  // A refusal reaches the test as an exception, so no throw means accepted.
  for (const auto& edit : edits) EXPECT_NO_THROW(edit());
  // Edits to the same rule are not merged: nine calls in a row on block 1 make nine entries.
  EXPECT_EQ(journal(), std::size(edits));

  // Every MinimapIcon and PlayEffect line of the real filters can be set again.
  const std::regex icon(R"(MinimapIcon (\d+) (\w+) (\w+))"), effect(R"(PlayEffect (\w+))");
  for (const auto& path : test::realFilterFiles()) {
    // The regex iterators point into this string, so it needs a name and has to outlive both
    // loops.
    const std::string text = test::readOrFail(path);
    // A default-built sregex_iterator marks the end of the matches. The pattern is not tied to the
    // start of a line, so commented-out MinimapIcon lines supply their words as well. Only digits
    // match the size, so -1 is not among them.
    for (std::sregex_iterator m(text.begin(), text.end(), icon), end; m != end; ++m) {
      SCOPED_TRACE((*m)[2].str() + " " + (*m)[3].str());
      EXPECT_NO_THROW(app.editor().run(&EditorSession::EditorUpdateMinimapIcon, 1, std::stoi((*m)[1].str()), (*m)[2].str(), (*m)[3].str()));
    }
    // Only the first word is taken: "PlayEffect Blue Temp" gives Blue, and the edit passes false
    // for the temporary flag.
    for (std::sregex_iterator m(text.begin(), text.end(), effect), end; m != end; ++m) {
      SCOPED_TRACE((*m)[1].str());
      EXPECT_NO_THROW(app.editor().run(&EditorSession::EditorUpdateEffect, 1, (*m)[1].str(), false));
    }
  }
}

// Unlike the refusals above, the colour kind is looked at only after the undo entry was made. The
// call fails and the block stays as it was, but the journal grows by one.
TEST_F(StyleEdits, AnUnknownColourKindFailsAfterRecordingItsEntry) {
  loadText();
  const FilterBlock before = state().Blocks[test::kShowRule];
  const std::string id = before.RuleData->ID;
  // This goes through the page's binding, with arguments as a JSON array and the rule's ID last,
  // so the error comes back as a JSON body and not as an exception. The numbers 1 to 4 are in
  // range, which leaves "fill" as the only thing wrong.
  EXPECT_EQ(call("EditorUpdateColor", R"([1,"fill",1,2,3,4,")" + id + R"("])").body, R"({"error":"无效的颜色类型: fill"})");
  EXPECT_EQ(state().Blocks[test::kShowRule], before);
  ASSERT_EQ(journal(), 1u);
  // The entry can be undone like any other, though there is no change to take back.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "修改颜色");
  EXPECT_EQ(state().Blocks[test::kShowRule], before);
}

// Follows two edits to both places where they have to show: the style record the page asks for,
// before any save, and the filter read back after one.
TEST_F(StyleEdits, ASavedEditIsInTheFileAndTheStyleView) {
  loadText(kStyled);
  app.editor().run(&EditorSession::EditorUpdateMinimapIcon, kStyledRule, 0, "Red", "Star");
  app.editor().run(&EditorSession::EditorUpdateEffect, kStyledRule, "Green", false);
  // The search text is one unbroken run of keys, so it checks their order as well as their values.
  EXPECT_NE(call("EditorGetRuleStyle", "[0]").body.find(R"("effectColor":"Green","effectTemp":false,)"
                                                       R"("iconSize":0,"iconColor":"Red","iconShape":"Star")"),
            std::string::npos);
  app.editor().run(&EditorSession::EditorSave);
  // Loading replaces the edited state, so the two checks below see values parsed from the saved
  // file and not those left by the edits.
  app.editor().EditorLoadFilter("3-STRICT");
  EXPECT_EQ(node(kStyledRule).Styles.IconShape, "Star");
  EXPECT_EQ(node(kStyledRule).Styles.EffectColor, "Green");
}

}  // namespace
}  // namespace ls
