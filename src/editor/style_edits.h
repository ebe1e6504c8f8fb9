#pragma once
// The inspector's edits of one rule's look. Each resolves the rule at
// `index` (UserError "无效的规则索引" when the index holds no rule), records
// one block entry in the journal before it changes anything, changes one
// group of the rule's style actions and marks the rule and the state dirty.
// An edit whose rule the game would refuse, or which would not read back as
// edited, fails with the reason and records nothing.

#include <string>

namespace ls {

struct astEditorState;

// `kind` is "text", "border" or "bg"; another kind fails with
// "无效的颜色类型: <kind>" after the entry "修改颜色" was recorded.
void astUpdateColor(astEditorState& st, int index, const std::string& kind, int r, int g, int b, int a);
// 18 to 45, else "字号范围: 18-45" with nothing recorded.
void astUpdateFontSize(astEditorState& st, int index, int size);
// Sound 0 removes the built-in sound and its volume.
void astUpdateSound(astEditorState& st, int index, int sound, int volume);
// A file name replaces the built-in sound, written in double quotes unless
// it has them; "" removes the custom sound. The
// rule's own "CustomAlertSound" lines as read go either way: the editor's
// choice supersedes them.
void astUpdateCustomSound(astEditorState& st, int index, const std::string& file);
// An empty colour word removes the beam.
void astUpdateEffect(astEditorState& st, int index, const std::string& color, bool temp);
// A negative size removes the icon; otherwise colour and shape are needed.
void astUpdateMinimapIcon(astEditorState& st, int index, int size, const std::string& color,
                          const std::string& shape);

}  // namespace ls
