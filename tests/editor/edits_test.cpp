// The player's edits as a list: found by comparing the translated filter
// with the saved one, and applied again to a new version of the filter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/files.h"
#include "editor/edits_apply.h"
#include "editor/edits_diff.h"
#include "editor/edits_model.h"
#include "editor/edits_values.h"
#include "editor/state.h"
#include "filter/parser.h"
#include "support/test_support.h"

namespace ls {
namespace {

// Builds a state from text without a file: Blocks holds the parsed document and originalBlks a
// copy of it, so the state starts with no difference from its own baseline.
astEditorState stateOf(const std::string& text) {
  astEditorState st;
  st.Blocks = BlockList(parseFilterText(text, st.tagsMap));
  st.originalBlks = st.Blocks;
  return st;
}

// Every rule as the writer lays it out, one rule per entry.
std::vector<std::string> rulesOf(const BlockList& blocks) {
  // Raw blocks are left out, so two documents compare equal when their rules match in text and
  // order, whatever comments or blank lines stand between them.
  std::vector<std::string> out;
  blocks.forEach([&](size_t, const FilterBlock& b) {
    if (b.isRule()) out.push_back(ruleText(*b.RuleData));
  });
  return out;
}

// Lists the edits that were not applied, in list order, as kind, key and reason. An empty key
// drops out with its space: a condition edit reads "condition ItemLevel: 条件已被修改", a source edit
// "source: 规则已被作者修改".
std::vector<std::string> reasonsOf(const std::vector<MyEdit>& edits) {
  std::vector<std::string> out;
  for (const MyEdit& e : edits) {
    if (!e.Applied) out.push_back(e.Kind + (e.Key.empty() ? "" : " " + e.Key) + ": " + e.Reason);
  }
  return out;
}

// Two tests cut this text at the header of t2 with find, so that header has to stay exactly as
// written; otherwise find gives npos and substr throws. The text must also stay equal to the
// pieces t1, t2, t3 and rest below, from which the cases build their files.
const std::string kBaseline =
    "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\" \"Mirror of Kalandra\"\n\tSetFontSize 45\n\n"
    "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Vaal Orb\"\n\tItemLevel >= 60\n\tSetTextColor 200 0 0 255\n\n"
    "Show # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n\n"
    "Hide # $type->currency $tier->rest\n\tClass == \"Currency\"\n";

// A three-way case: saved and next each start from kBaseline and change on their own, the first by
// the player and the second by the author. Files are given whole, not as edits, so finding the
// edits is tested too.
struct Case {
  const char* name;
  std::string saved;        // the player's file, made from kBaseline
  std::string next;         // the new version as translated
  std::string expected;     // the new version with the edits, as rule texts compare
  std::vector<std::string> reasons;  // the edits reported, in order
};

// Each case applies its edits three times: onto the baseline, which has to give the saved file;
// onto the new version; and once more onto that result, which must change nothing.
TEST(MyEdits, FoundFromTheSavedFileAndAppliedToANewVersion) {
  // The baseline cut into its rules, so that a case can reorder, drop or replace one of them; t1 +
  // t2 + t3 + rest is kBaseline again.
  const std::string t1 = "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\" \"Mirror of Kalandra\"\n\tSetFontSize 45\n\n";
  const std::string t2 = "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Vaal Orb\"\n\tItemLevel >= 60\n\tSetTextColor 200 0 0 255\n\n";
  const std::string t3 = "Show # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n\n";
  const std::string rest = "Hide # $type->currency $tier->rest\n\tClass == \"Currency\"\n";
  const std::vector<Case> cases = {
      {"state, colour and condition follow their rule when the author reorders and adds rules",
       t1 + "Hide # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Vaal Orb\"\n\tItemLevel >= 70\n\tSetTextColor 0 0 255 255\n\n" + t3 + rest,
       t3 + "Show # $type->currency $tier->t0\n\tBaseType == \"Fresh Orb\"\n\n" + t2 + t1 + rest,
       t3 + "Show # $type->currency $tier->t0\n\tBaseType == \"Fresh Orb\"\n\n" +
           "Hide # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Vaal Orb\"\n\tItemLevel >= 70\n\tSetTextColor 0 0 255 255\n\n" + t1 + rest,
       {}},
      {"a moved base type whose item the author took out of its rule is not copied beside it",
       std::string("Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\" \"Mirror of Kalandra\" \"Vaal Orb\"\n\tSetFontSize 45\n\n") +
           "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\"\n\tItemLevel >= 60\n\tSetTextColor 200 0 0 255\n\n" + t3 + rest,
       t1 + "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\"\n\tItemLevel >= 60\n\tSetTextColor 200 0 0 255\n\n" + t3 + rest,
       t1 + "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\"\n\tItemLevel >= 60\n\tSetTextColor 200 0 0 255\n\n" + t3 + rest,
       {"add-base \"Vaal Orb\": 物品已不在该规则中"}},
      {"a condition the author changed too is left to the player",
       t1 + "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Vaal Orb\"\n\tItemLevel >= 70\n\tSetTextColor 200 0 0 255\n\n" + t3 + rest,
       t1 + "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Vaal Orb\"\n\tItemLevel >= 65\n\tSetTextColor 200 0 0 255\n\n" + t3 + rest,
       t1 + "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Vaal Orb\"\n\tItemLevel >= 65\n\tSetTextColor 200 0 0 255\n\n" + t3 + rest,
       {"condition ItemLevel: 条件已被修改"}},
      {"a created rule goes beside the neighbour that is left; a deleted rule already gone counts as applied",
       t1 + "Show # $type->currency $tier->mine\n\tBaseType == \"Gold\"\n\tSetFontSize 40\n\n" + t2 + rest,
       t2 + rest,
       "Show # $type->currency $tier->mine\n\tBaseType == \"Gold\"\n\tSetFontSize 40\n\n" + t2 + rest,
       {}},
      {"a line the model keeps aside makes the rule's source the edit, applied while the author left the rule alone",
       t1 + t2 + "Show # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n\tDisableDropSound True\n\n" + rest,
       t1 + t2 + t3 + "Hide # $type->currency $tier->rest\n\tClass == \"Currency\" \"Stackable Currency\"\n",
       t1 + t2 + "Show # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n\tDisableDropSound True\n\n" +
           "Hide # $type->currency $tier->rest\n\tClass == \"Currency\" \"Stackable Currency\"\n",
       {}},
      {"a source edit of a rule the author changed is reported",
       t1 + t2 + "Show # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n\tDisableDropSound True\n\n" + rest,
       t1 + t2 + "Show # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\" \"Orb of Binding\"\n\n" + rest,
       t1 + t2 + "Show # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\" \"Orb of Binding\"\n\n" + rest,
       {"source: 规则已被作者修改"}},
      {"the last base type taken out turns the rule off, as in the editor",
       t1 + t2 + "#Show # $type->currency $tier->t3\n\n" + rest,
       t1 + t2 + t3 + rest,
       t1 + t2 + "#Show # $type->currency $tier->t3\n\n" + rest,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const astEditorState baseline = stateOf(kBaseline);
    const astEditorState saved = stateOf(c.saved);
    std::vector<MyEdit> edits = diffMyEdits(baseline.Blocks, saved.Blocks);
    ASSERT_FALSE(edits.empty());

    // The list makes the saved file from the baseline.
    astEditorState again = stateOf(kBaseline);
    // applyMyEdits writes Applied and Reason into the list it is given. Working on a copy keeps
    // the marks of this run out of the list used for the new version.
    std::vector<MyEdit> copy = edits;
    applyMyEdits(again, copy);
    EXPECT_EQ(rulesOf(again.Blocks), rulesOf(saved.Blocks));
    EXPECT_EQ(reasonsOf(copy), std::vector<std::string>{});

    astEditorState next = stateOf(c.next);
    const ApplyCounts counts = applyMyEdits(next, edits);
    EXPECT_EQ(rulesOf(next.Blocks), rulesOf(stateOf(c.expected).Blocks));
    EXPECT_EQ(reasonsOf(edits), c.reasons);
    // Every edit has to end in one of the two counts. When Vaal Orb has moved from t2 to t1 and
    // the author has dropped it from t2, the add-base is refused and NotApplicable is 1, while the
    // rest of the list counts as applied.
    EXPECT_EQ(counts.Applied + counts.NotApplicable, static_cast<int>(edits.size()));
    EXPECT_EQ(counts.NotApplicable, static_cast<int>(c.reasons.size()));

    // A second application finds everything there and changes nothing.
    const std::vector<std::string> once = rulesOf(next.Blocks);
    // The journal's length is taken after the first application, so that an undo step added by a
    // run without changes would show.
    const size_t journal = next.undoStack.size();
    const ApplyCounts twice = applyMyEdits(next, edits);
    EXPECT_FALSE(twice.Changed);
    // An edit whose result is already in the document still counts as applied, so the count stays
    // the same although nothing is changed.
    EXPECT_EQ(twice.Applied, counts.Applied);
    EXPECT_EQ(rulesOf(next.Blocks), once);
    EXPECT_EQ(next.undoStack.size(), journal);
  }
}

// Both rules carry the tags gear and rare, so the tags alone cannot say which one the player hid.
// The third part of RuleRef is the place among rules with equal tags, counted from 0: the second
// rule is 1.
TEST(MyEdits, RepeatedTagsAreToldApartByTheirPlace) {
  const std::string base =
      "Show # $type->gear $tier->rare\n\tItemLevel >= 75\n\n"
      "Show # $type->gear $tier->rare\n\tItemLevel >= 82\n\n";
  const std::string saved =
      "Show # $type->gear $tier->rare\n\tItemLevel >= 75\n\n"
      "Hide # $type->gear $tier->rare\n\tItemLevel >= 82\n\n";
  std::vector<MyEdit> edits = diffMyEdits(stateOf(base).Blocks, stateOf(saved).Blocks);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].Rule, (RuleRef{"gear", "rare", 1}));
  astEditorState next = stateOf(base);
  applyMyEdits(next, edits);
  EXPECT_EQ(rulesOf(next.Blocks), rulesOf(stateOf(saved).Blocks));
}

// The saved text hides t1 and leaves out t2, so applying the list makes two different changes to
// the document. A single astUndo has to take back both, and it returns the label of the step it
// undid.
TEST(MyEdits, ApplicationIsOneUndoStepBackToTheTranslatedFile) {
  astEditorState st = stateOf(kBaseline);
  const std::string saved =
      "Hide # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\" \"Mirror of Kalandra\"\n\tSetFontSize 45\n\n" +
      std::string("Show # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n\n") +
      "Hide # $type->currency $tier->rest\n\tClass == \"Currency\"\n";
  std::vector<MyEdit> edits = diffMyEdits(st.Blocks, stateOf(saved).Blocks);
  ASSERT_EQ(edits.size(), 2u);  // the state, the deleted rule
  applyMyEdits(st, edits);
  EXPECT_TRUE(st.dirty);
  EXPECT_EQ(st.astUndo(), "重新应用我的修改");
  EXPECT_EQ(rulesOf(st.Blocks), rulesOf(stateOf(kBaseline).Blocks));
}

// The player's file has lost Mirror of Kalandra from t1, which gives one remove-base edit. Its
// reverse goes through the same applyMyEdits and has to put the item back where the baseline has
// it, since whole rule texts are compared.
TEST(MyEdits, DroppingAnEditTakesItBack) {
  const std::string saved = "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\"\n\tSetFontSize 45\n\n" +
                            kBaseline.substr(kBaseline.find("Show # $type->currency $tier->t2"));
  std::vector<MyEdit> edits = diffMyEdits(stateOf(kBaseline).Blocks, stateOf(saved).Blocks);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].Kind, kEditRemoveBase);
  // The reversed edit is applied to the player's file, not to the baseline, because that is where
  // the change is present.
  astEditorState st = stateOf(saved);
  std::vector<MyEdit> back = {reversedEdit(edits[0])};
  applyMyEdits(st, back);
  EXPECT_EQ(rulesOf(st.Blocks), rulesOf(stateOf(kBaseline).Blocks));
}

TEST(MyEditsRecord, WrittenAndReadBackWhole) {
  test::TempDir dir;
  const std::string saved =
      "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\" \"Mirror of Kalandra\"\n\tSetFontSize 45\n\tPlayEffect Red Temp\n\tMinimapIcon 0 Red Star\n\n" +
      std::string("Show # $type->currency $tier->new\n\tBaseType == \"Gold\"\n\n") +
      kBaseline.substr(kBaseline.find("Show # $type->currency $tier->t2"));
  EditsRecord record;
  record.Filter = "a.filter";
  record.Report = "已重新应用我的修改: a.filter: 应用 1 项, 无法应用 0 项";
  record.Edits = diffMyEdits(stateOf(kBaseline).Blocks, stateOf(saved).Blocks);
  ASSERT_EQ(record.Edits.size(), 3u);
  // One edit is marked as refused by hand, so that a false Applied and a reason are written and
  // read back too.
  record.Edits[0].Applied = false;
  record.Edits[0].Reason = "规则已不存在";
  const std::string path = dir.file("edits/poe1/a.json");
  ASSERT_TRUE(writeEditsRecord(path, record).ok());
  EditsRecord back;
  ASSERT_TRUE(readEditsRecord(path, back).ok());
  EXPECT_EQ(back.Filter, record.Filter);
  EXPECT_EQ(back.Report, record.Report);
  ASSERT_EQ(back.Edits.size(), record.Edits.size());
  for (size_t i = 0; i < back.Edits.size(); ++i) {
    EXPECT_TRUE(back.Edits[i].sameChange(record.Edits[i])) << i;
    EXPECT_EQ(back.Edits[i].Applied, record.Edits[i].Applied);
    EXPECT_EQ(back.Edits[i].Reason, record.Edits[i].Reason);
    EXPECT_EQ(back.Edits[i].After, record.Edits[i].After);
    EXPECT_EQ(back.Edits[i].Before, record.Edits[i].Before);
  }
}

TEST(MyEditsRecord, AFileThatIsNoRecordIsRefused) {
  test::TempDir dir;
  EditsRecord out;
  EXPECT_TRUE(readEditsRecord(dir.file("none.json"), out).ok());  // no file: no edits
  EXPECT_TRUE(out.Edits.empty());
  // Each pair is a file's text and a part of the error expected for it: cut-off JSON, JSON that is
  // not an object, a kind that is not known, and a rule without tier and nth.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"{\"edits\": [", "JSON"},
      {"[1, 2]", "不是我的修改记录"},
      {R"({"edits": [{"kind": "paint", "rule": {"type": "a", "tier": "b", "nth": 0}}]})", "未知的修改类型"},
      {R"({"edits": [{"kind": "state", "rule": {"type": "a"}}]})", "不是我的修改记录"},
  };
  for (const auto& [text, why] : bad) {
    dir.write("bad.json", text);
    const Status s = readEditsRecord(dir.file("bad.json"), out);
    EXPECT_FALSE(s.ok()) << text;
    // The message names the file and also says why, so the two parts are looked for one by one;
    // the full wording of a JSON error is left open.
    EXPECT_NE(s.error.find("我的修改记录无法读取: " + dir.file("bad.json")), std::string::npos) << s.error;
    EXPECT_NE(s.error.find(why), std::string::npos) << s.error;
  }
}

}  // namespace
}  // namespace ls
