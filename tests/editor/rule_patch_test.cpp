// The tier list's colour and font size patch, addressed by rule ID.
#include "editor/rule_patch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "editor_fixture.h"

namespace ls {
namespace {

using test::EditorTest;
using test::errorOf;
using test::kShowRule;

// Decoding settles only the shape of a patch, not its ranges: a font size of 60 or -3 and a
// channel of 256 pass here, and the patch is refused later, when it is applied. Names match
// without regard to case and the last of a repeated name wins, even a null, which takes an earlier
// colour away again.
TEST(RulePatchText, Decoding) {
  using C = std::optional<Color>;
  using I = std::optional<int>;
  struct Case {
    const char* text;
    // The fields stand in the order text, border, background, while the first row's JSON gives the
    // background second. So 5, 6, 7, 8 is expected in the third place and 9 to 12 in the second.
    C text_, border, bg;
    I fontSize;
  } cases[] = {
      {R"({"textColor":[1,2,3,4],"bgColor":[5,6,7,8],"borderColor":[9,10,11,12]})", Color{1, 2, 3, 4},
       Color{9, 10, 11, 12}, Color{5, 6, 7, 8}, {}},
      {R"({"fontSize":60})", {}, {}, {}, 60},
      {"{}", {}, {}, {}, {}},
      {"null", {}, {}, {}, {}},
      {R"({"textColor":null,"fontSize":null})", {}, {}, {}, {}},
      {R"({"textColor":[255,128]})", Color{255, 128, 0, 0}, {}, {}, {}},
      {R"({"bgColor":[1,2,3,4,5,"extra"]})", {}, {}, Color{1, 2, 3, 4}, {}},
      {R"({"bgColor":[]})", {}, {}, Color{0, 0, 0, 0}, {}},
      {R"({"borderColor":[1,null,3,4]})", {}, Color{1, 0, 3, 4}, {}, {}},
      {R"({"TEXTCOLOR":[1,2,3,4],"FontSize":20})", Color{1, 2, 3, 4}, {}, {}, 20},
      {R"({"textColor":[1,2,3,4],"TextColor":[5,6,7,8]})", Color{5, 6, 7, 8}, {}, {}, {}},
      {R"({"textColor":[1,2,3,4],"textcolor":null})", {}, {}, {}, {}},
      {R"({"unknown":{"deep":[1]},"fontSize":-3})", {}, {}, {}, -3},
      {R"({"textColor":[-1,256,1000,2147483647]})", Color{-1, 256, 1000, 2147483647}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RulePatch p;
    // A throw ends the whole test here, because the checks below would otherwise read a patch that
    // was not decoded.
    ASSERT_NO_THROW(p = decodeRulePatch(c.text));
    // An absent name and a null both leave the optional empty, but a list makes a colour even when
    // it is short: [255,128] becomes 255, 128, 0, 0 and [] becomes four zeros, alpha included.
    // Elements after the fourth are dropped without a look at their type, so "extra" raises no
    // error.
    EXPECT_EQ(p.textColor, c.text_);
    EXPECT_EQ(p.borderColor, c.border);
    EXPECT_EQ(p.bgColor, c.bg);
    EXPECT_EQ(p.fontSize, c.fontSize);
  }
}

// Unlike the range checks at apply time, these errors are about JSON types and about numbers that
// do not fit an int. 20.0 is refused although its value is whole, because JSON reads it as a
// floating number, and 3000000000 because an int ends at 2147483647.
TEST(RulePatchText, Errors) {
  struct Case {
    const char* text;
    // A fault inside a field starts with the field's name, and a fault of the whole text has none.
    std::string error;  // after "补丁解析失败: "
  } cases[] = {
      {"[1]", "expected an object, got array"},
      {R"("text")", "expected an object, got string"},
      {R"({"fontSize":"20"})", "fontSize: expected an integer, got string"},
      {R"({"fontSize":20.5})", "fontSize: expected an integer, got number 20.5"},
      {R"({"fontSize":20.0})", "fontSize: expected an integer, got number 20.0"},
      {R"({"fontSize":3000000000})", "fontSize: number 3000000000 out of range"},
      {R"({"textColor":"red"})", "textColor: expected a list of integers, got string"},
      {R"({"bgColor":[1,2.5,3,4]})", "bgColor: expected an integer, got number 2.5"},
      {R"({"bgColor":[1,2,3,-3000000000]})", "bgColor: number -3000000000 out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(errorOf([&] { decodeRulePatch(c.text); }), "补丁解析失败: " + c.error);
  }
  // Texts that are no JSON at all carry the reader's own message.
  for (const char* text : {"", "not json", R"({"fontSize":)", "{} {}"}) {
    SCOPED_TRACE(text);
    const std::string error = errorOf([&] { decodeRulePatch(text); });
    // Only the prefix is compared, since the rest is the JSON library's wording. "{} {}" belongs
    // here because text after a complete value is a parse error too.
    EXPECT_TRUE(error.starts_with("补丁解析失败: parse error")) << error;
  }
}

using Patch = EditorTest;

// This test goes through the named call with JSON in and out, so it also holds the argument order
// and the field names of the answer; the tests below call the session method directly.
TEST_F(Patch, SetsTheColoursAndAnswersTheNewPreview) {
  loadText();
  const std::string id = node(kShowRule).ID;
  // The patch is itself a JSON text passed as a string, so the dump of the argument array escapes
  // it and the callee decodes it a second time.
  const std::string page = R"({"textColor":[255,0,0,255],"bgColor":[0,0,0,180],"borderColor":[10,20,30,200]})";
  // The body is compared as one string, key order included. Alpha is shown as a share of 255 with
  // two decimals: 180 / 255 gives 0.71 and 200 / 255 gives 0.78. The x delimiter is needed because
  // the expected text contains a bracket followed by a quote, which would end a plain raw string.
  EXPECT_EQ(call("EditorUpdateRulePatch", nlohmann::json::array({id, page}).dump()).body,
            R"({"result":{"id":")" + id +
                R"x(","previewBg":"rgba(0,0,0,0.71)","previewText":"rgba(255,0,0,1.00)",)x"
                R"x("previewBorder":"rgba(10,20,30,0.78)"}})x");
  const RuleStyleAST& s = node(kShowRule).Styles;
  EXPECT_EQ(s.TextColor, (Color{255, 0, 0, 255}));
  EXPECT_EQ(s.BgColor, (Color{0, 0, 0, 180}));
  EXPECT_EQ(s.BorderColor, (Color{10, 20, 30, 200}));
  // The patch names no font size, so the one read from the file stays.
  EXPECT_EQ(s.FontSize, 40);
  EXPECT_TRUE(node(kShowRule).Dirty);
  EXPECT_TRUE(state().dirty);

  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "补丁更新");
  // The whole block is compared with the one from the load, not just the three colours.
  EXPECT_EQ(state().Blocks[kShowRule], state().originalBlks[kShowRule]);
}

TEST_F(Patch, AFontSizeAloneKeepsTheColours) {
  loadText();
  const std::string id = node(kShowRule).ID;
  PatchResult first = app.editor().run(&EditorSession::EditorUpdateRulePatch, id, R"({"bgColor":[1,2,3,255]})");
  EXPECT_EQ(first.previewBg, "rgba(1,2,3,1.00)");
  // A colour the rule does not set is answered as an empty string, not as a default colour.
  EXPECT_EQ(first.previewText, "");
  EXPECT_EQ(first.previewBorder, "");

  PatchResult second = app.editor().run(&EditorSession::EditorUpdateRulePatch, id, R"({"fontSize":45})");
  // The answer describes the rule after the patch, not the patch: this one names no colour, yet
  // the background of the first comes back.
  EXPECT_EQ(second.previewBg, first.previewBg);
  EXPECT_EQ(second.previewText, "");
  EXPECT_EQ(node(kShowRule).Styles.FontSize, 45);
  EXPECT_EQ(node(kShowRule).Styles.BgColor, (Color{1, 2, 3, 255}));
  // Patches to the same rule are not merged, so each can be undone by itself.
  EXPECT_EQ(state().undoStack.size(), 2u);
}

TEST_F(Patch, RefusedPatchesChangeNothing) {
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRulePatch, "abc", "{}"); }), "未加载过滤器");
  loadText();
  const std::string id = node(kShowRule).ID;
  // A rule as read from source text has an empty ID, which addresses nothing.
  state().editRule(test::kHideRule, [](RuleNode& n) { n.ID.clear(); });
  // Cleared after the setup edit, so that a set flag at the end can only come from a refused
  // patch. The copy below is taken after that edit for the same reason.
  state().dirty = false;
  const auto before = state().Blocks.toVector();
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRulePatch, "00000000x", R"({"fontSize":20})"); }),
            "未找到规则 ID: 00000000x");
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRulePatch, id, R"({"fontSize":"big"})"); }),
            "补丁解析失败: fontSize: expected an integer, got string");
  // With a rule whose ID is empty in the document, this shows that the lookup refuses an empty ID
  // rather than matching that rule.
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRulePatch, "", R"({"fontSize":20})"); }), "未找到规则 ID: ");
  // An unknown ID is reported before a bad patch.
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRulePatch, "nope", "nonsense"); }), "未找到规则 ID: nope");
  EXPECT_TRUE(state().undoStack.empty());
  EXPECT_FALSE(state().dirty);
  EXPECT_EQ(state().Blocks.toVector(), before);
}

// A patch writes the same lines as the single edits, so it is held to the
// same ranges: the game refuses a filter with SetFontSize -3 or a colour 300.
TEST_F(Patch, ValuesTheGameRefusesChangeNothing) {
  loadText();
  const std::string id = node(kShowRule).ID;
  const FilterBlock before = state().Blocks[kShowRule];
  struct Case {
    const char* patch;
    std::string error;
  } cases[] = {
      {R"({"fontSize":-3})", "字号范围: 18-45"},
      {R"({"fontSize":60})", "字号范围: 18-45"},
      {R"({"bgColor":[1,2,300,255]})", "颜色值范围: 0-255"},
      {R"({"textColor":[-1,0,0]})", "颜色值范围: 0-255"},
      {R"({"borderColor":[0,0,0,256]})", "颜色值范围: 0-255"},
      {R"({"fontSize":18446744073709551615})", "补丁解析失败: fontSize: number 18446744073709551615 out of range"},
  };
  // The document is loaded once for all rows, so the checks after the loop cover every refused
  // patch together.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.patch);
    EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRulePatch, id, c.patch); }), c.error);
  }
  // A number beyond a double is the patch's fault, not an internal error.
  const std::string huge = errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRulePatch, id, R"({"fontSize":1e400})"); });
  EXPECT_TRUE(huge.starts_with("补丁解析失败: ")) << huge;
  EXPECT_EQ(state().Blocks[kShowRule], before);
  EXPECT_TRUE(state().undoStack.empty());
  EXPECT_FALSE(state().dirty);
}

TEST_F(Patch, FindsTheRuleWhereverAnEarlierEditLeftIt) {
  loadText();
  const std::string id = node(test::kHideRule).ID;
  app.editor().run(&EditorSession::EditorUpdateFontSize, test::kHideRule, 30);  // the block now holds a new node with the same ID
  app.editor().run(&EditorSession::EditorUpdateRulePatch, id, R"({"textColor":[9,9,9,9]})");
  EXPECT_EQ(node(test::kHideRule).Styles.TextColor, (Color{9, 9, 9, 9}));
  // Both values must be there: a patch applied to the node from before the font size edit would
  // bring the old size back.
  EXPECT_EQ(node(test::kHideRule).Styles.FontSize, 30);
}

}  // namespace
}  // namespace ls
