#include "editor/style_edits.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "common/status.h"
#include "common/text.h"
#include "editor/state.h"
#include "editor/style_values.h"
#include "filter/rule_check.h"
#include "filter/rule_readback.h"
#include "filter/writer.h"

namespace ls {
namespace {

// The keyword of a body line as the reader saw it: a rule read disabled had
// its leading "#" removed first; in an active rule a "#" line is a comment.
std::string_view lineKeyword(std::string_view line, bool readDisabled) {
  if (readDisabled) line.remove_prefix(std::min(line.size(), line.find_first_not_of('#')));
  line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
  return line.substr(0, line.find_first_of(" \t\r"));
}

// The edit is tried on a copy first: a rule the game would refuse, or one
// that would not read back as the editor shows it, is never recorded.
void recordAndEdit(astEditorState& st, int index, const char* description, auto&& edit) {
  RuleNode probe = st.getRuleNode(index);
  edit(probe);
  probe.Dirty = true;
  if (auto problem = checkRuleText(astGenerateRuleLines(probe))) throw UserError(problem->reason);
  if (!readsBackAsWritten(probe, st.tagsMap)) throw UserError("修改后的规则保存后不能按原样读回");
  st.saveBlockUndo(description, {index});
  st.Blocks.set(static_cast<size_t>(index), FilterBlock::rule(std::make_shared<RuleNode>(std::move(probe))));
  st.dirty = true;
}

}  // namespace

void astUpdateColor(astEditorState& st, int index, const std::string& kind, int r, int g, int b, int a) {
  st.getRuleNode(index);
  requireColorComponents(r, g, b, a);
  st.saveBlockUndo("修改颜色", {index});
  std::optional<Color> RuleStyleAST::*field = nullptr;
  if (kind == "text") field = &RuleStyleAST::TextColor;
  else if (kind == "border") field = &RuleStyleAST::BorderColor;
  else if (kind == "bg") field = &RuleStyleAST::BgColor;
  else throw UserError("无效的颜色类型: " + kind);  // recorded before the kind was known: the entry stays
  st.editRule(index, [&](RuleNode& n) { n.Styles.*field = Color{r, g, b, a}; });
}

void astUpdateFontSize(astEditorState& st, int index, int size) {
  st.getRuleNode(index);
  requireFontSize(size);
  recordAndEdit(st, index, "修改字号", [&](RuleNode& n) { n.Styles.FontSize = size; });
}

void astUpdateSound(astEditorState& st, int index, int sound, int volume) {
  st.getRuleNode(index);
  if (sound != 0) requireAlertSound(sound, volume);  // 0 removes the sound
  recordAndEdit(st, index, "修改音效", [&](RuleNode& n) {
    if (sound != 0) {
      n.Styles.AlertSound = sound;
      n.Styles.AlertVolume = volume;
    } else {
      n.Styles.AlertSound.reset();
      n.Styles.AlertVolume.reset();
    }
  });
}

void astUpdateCustomSound(astEditorState& st, int index, const std::string& file) {
  st.getRuleNode(index);
  if (!file.empty()) requireSoundFile(file);
  // The game reads a bare name only up to its first space: a path typed with
  // one ("C:\Sounds\mirror drop.mp3") is written in quotes.
  const std::string written = isQuoted(file) || file.empty() ? file : "\"" + file + "\"";
  recordAndEdit(st, index, "修改自定义音效", [&](RuleNode& n) {
    if (!written.empty()) {
      n.Styles.CustomSound = written;
      n.Styles.AlertSound.reset();
      n.Styles.AlertVolume.reset();
    } else {
      n.Styles.CustomSound.reset();
    }
    std::erase_if(n.ExtraLines, [&](const std::string& line) {
      return lineKeyword(line, n.ReadDisabled) == "CustomAlertSound";
    });
  });
}

void astUpdateEffect(astEditorState& st, int index, const std::string& color, bool temp) {
  st.getRuleNode(index);
  if (!color.empty()) requireEffectColor(color);  // empty removes the beam
  recordAndEdit(st, index, "修改光柱", [&](RuleNode& n) {
    if (!color.empty()) {
      n.Styles.EffectColor = color;
      n.Styles.EffectTemp = temp;
    } else {
      n.Styles.EffectColor.reset();
      n.Styles.EffectTemp = false;
    }
  });
}

void astUpdateMinimapIcon(astEditorState& st, int index, int size, const std::string& color,
                          const std::string& shape) {
  st.getRuleNode(index);
  if (size >= 0) requireMinimapIcon(size, color, shape);  // a negative size removes the icon
  recordAndEdit(st, index, "修改小地图图标", [&](RuleNode& n) {
    if (size < 0) {
      n.Styles.IconSize.reset();
      n.Styles.IconColor.reset();
      n.Styles.IconShape.reset();
    } else {
      n.Styles.IconSize = size;
      n.Styles.IconColor = color;
      n.Styles.IconShape = shape;
    }
  });
}

}  // namespace ls
