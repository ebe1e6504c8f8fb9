// The four fixed presets of the editor page.
#include <functional>
#include <string_view>

#include "common/status.h"
#include "editor/rule_states.h"
#include "editor/state.h"

namespace ls {
namespace {

constexpr std::string_view kHighMaps = "只显示高级地图";
constexpr std::string_view kHideCheapCurrency = "屏蔽低价通货";
constexpr std::string_view kShowAll = "全部显示";
constexpr std::string_view kDefaults = "回归默认";

// The new state of a rule (without Continue) under a state preset, or "" to
// leave it alone.
using StateRule = std::function<std::string_view(const RuleNode&)>;

std::string_view highMaps(const RuleNode& n) {
  if (n.Meta.TypePath != "maps" || !n.Meta.TierNum || n.State == kStateDisabled) return {};
  return *n.Meta.TierNum <= 3 ? kStateShow : kStateHide;
}

std::string_view cheapCurrency(const RuleNode& n) {
  if (n.Meta.TypePath != "currency" || !n.Meta.TierNum || n.State == kStateDisabled || n.State == kStateHide) {
    return {};
  }
  return *n.Meta.TierNum >= 4 ? kStateHide : std::string_view();
}

std::string_view showAll(const RuleNode&) { return kStateShow; }

std::vector<int> ruleIndices(const BlockList& blocks) {
  std::vector<int> out;
  blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (b.isRule()) out.push_back(static_cast<int>(i));
  });
  return out;
}

int applyStates(astEditorState& st, const std::string& name, const StateRule& rule) {
  const std::vector<int> rules = ruleIndices(st.Blocks);
  // Recorded over every rule, even when the preset then changes nothing.
  st.saveBlockUndo("应用预设「" + name + "」", rules);
  int changed = 0;
  for (int i : rules) {
    const RuleNode& n = st.getRuleNode(i);
    // An emptied rule stays off: it would catch every item of its class.
    if (n.HasContinue || n.EmptiedOfBaseTypes) continue;
    const std::string_view target = rule(n);
    if (target.empty() || n.State == target) continue;
    st.editRule(i, [&](RuleNode& edit) {
      edit.State = target;
      edit.Action = target;
    });
    ++changed;
  }
  return changed;
}

}  // namespace

const std::vector<std::string>& presetNames() {
  static const std::vector<std::string> names = {std::string(kHighMaps), std::string(kHideCheapCurrency),
                                                 std::string(kShowAll), std::string(kDefaults)};
  return names;
}

int astApplyPreset(astEditorState& st, const std::string& name) {
  if (name == kHighMaps) return applyStates(st, name, highMaps);
  if (name == kHideCheapCurrency) return applyStates(st, name, cheapCurrency);
  if (name == kShowAll) return applyStates(st, name, showAll);
  if (name != kDefaults) throw UserError("未找到预设: " + name);

  // A full snapshot: rules created or removed since the last load or save
  // make block snapshots miss their places, and undo must be exact.
  const int rules = static_cast<int>(ruleIndices(st.Blocks).size());
  st.saveFullUndo("应用预设「" + name + "」");
  st.Blocks = st.originalBlks;  // the baseline's blocks are never edited in place
  st.dirty = true;
  return rules;
}

}  // namespace ls
