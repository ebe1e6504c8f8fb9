// The four fixed presets of the editor page.
#include <algorithm>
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

// Calls `visit(index, target)` for every rule the preset changes.
template <class F>
void forEachChange(const astEditorState& st, const std::vector<int>& rules, const StateRule& rule, F&& visit) {
  for (int i : rules) {
    const RuleNode& n = st.getRuleNode(i);
    // An emptied rule stays off: it would catch every item of its class.
    if (n.HasContinue || n.EmptiedOfBaseTypes) continue;
    const std::string_view target = rule(n);
    if (target.empty() || n.State == target) continue;
    visit(i, target);
  }
}

int applyStates(astEditorState& st, const std::string& name, const StateRule& rule) {
  const std::vector<int> rules = ruleIndices(st.Blocks);
  // Recorded over every rule, even when the preset then changes nothing.
  st.saveBlockUndo("应用预设「" + name + "」", rules);
  int changed = 0;
  forEachChange(st, rules, rule, [&](int i, std::string_view target) {
    st.editRule(i, [&](RuleNode& edit) {
      edit.State = target;
      edit.Action = target;
    });
    ++changed;
  });
  return changed;
}

const StateRule* stateRuleOf(std::string_view name) {
  static const StateRule high = highMaps, cheap = cheapCurrency, all = showAll;
  if (name == kHighMaps) return &high;
  if (name == kHideCheapCurrency) return &cheap;
  if (name == kShowAll) return &all;
  return nullptr;
}

// Rule blocks that differ from the baseline, place by place.
int rulesOffBaseline(const astEditorState& st) {
  const size_t n = std::max(st.Blocks.size(), st.originalBlks.size());
  int count = 0;
  for (size_t i = 0; i < n; ++i) {
    const FilterBlock* now = i < st.Blocks.size() ? &st.Blocks[i] : nullptr;
    const FilterBlock* then = i < st.originalBlks.size() ? &st.originalBlks[i] : nullptr;
    const bool rule = (now && now->isRule()) || (then && then->isRule());
    if (rule && (!now || !then || !(*now == *then))) ++count;
  }
  return count;
}

}  // namespace

const std::vector<std::string>& presetNames() {
  static const std::vector<std::string> names = {std::string(kHighMaps), std::string(kHideCheapCurrency),
                                                 std::string(kShowAll), std::string(kDefaults)};
  return names;
}

std::string presetExplanation(const std::string& name) {
  if (name == kHighMaps) return "地图规则只显示 1–3 阶，其余地图隐藏（已禁用的不变）";
  if (name == kHideCheapCurrency) return "隐藏 4 阶及以下的通货规则";
  if (name == kShowAll) return "所有规则都设为显示（带 Continue 的和已清空的除外）";
  if (name == kDefaults) return "撤回自上次载入或保存以来的全部修改";
  throw UserError("未找到预设: " + name);
}

int presetChangeCount(const astEditorState& st, const std::string& name) {
  if (const StateRule* rule = stateRuleOf(name)) {
    int count = 0;
    forEachChange(st, ruleIndices(st.Blocks), *rule, [&](int, std::string_view) { ++count; });
    return count;
  }
  if (name != kDefaults) throw UserError("未找到预设: " + name);
  return rulesOffBaseline(st);
}

int astApplyPreset(astEditorState& st, const std::string& name) {
  if (const StateRule* rule = stateRuleOf(name)) return applyStates(st, name, *rule);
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
