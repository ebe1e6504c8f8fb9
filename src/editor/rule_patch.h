#pragma once
// The colour and font size patch of the tier list's pickers, addressed by
// rule ID, and its answer.

#include <optional>
#include <string>

#include "common/page_record.h"
#include "filter/model.h"

namespace ls {

struct astEditorState;

// Every key optional; a missing or null key changes nothing.
struct RulePatch {
  std::optional<Color> textColor;
  std::optional<Color> borderColor;
  std::optional<Color> bgColor;
  std::optional<int> fontSize;
};

struct PatchResult {
  std::string id;
  std::string previewBg;
  std::string previewText;
  std::string previewBorder;
};

// Decodes the page's patch text. Keys match without regard to case, unknown
// keys are ignored, a colour with fewer than four numbers is filled with 0
// and numbers after the fourth are ignored; the JSON text "null" is an empty
// patch. Throws UserError("补丁解析失败: <reason>").
RulePatch decodeRulePatch(const std::string& text);

// Finds the rule with ID `id` ("未找到规则 ID: <id>"), decodes the patch,
// checks its values as the single edits do ("字号范围: 18-45"), records
// "补丁更新" and sets what the patch carries.
// Answers the rule's preview colours after the patch.
PatchResult astPatchRule(astEditorState& st, const std::string& id, const std::string& patchText);

template <>
struct page::Record<PatchResult> {
  static constexpr const char* name = "PatchResult";
  static constexpr const char* doc = "Answer of EditorUpdateRulePatch: the patched rule's preview colours.";
  static void fields(auto& f) {
    f("id", &PatchResult::id);
    f("previewBg", &PatchResult::previewBg);
    f("previewText", &PatchResult::previewText);
    f("previewBorder", &PatchResult::previewBorder);
  }
};

}  // namespace ls
