#include "editor/rule_structure.h"

#include <memory>

#include "common/status.h"
#include "editor/basetype_moves.h"
#include "editor/category_match.h"
#include "editor/editor_labels.h"
#include "editor/state.h"
#include "filter/rule_id.h"

namespace ls {

void astDeleteRule(astEditorState& st, int index) {
  if (index < 0 || static_cast<size_t>(index) >= st.Blocks.size()) {
    throw UserError("无效的规则索引: " + std::to_string(index));
  }
  if (!st.Blocks[static_cast<size_t>(index)].isRule()) {
    throw UserError("索引 " + std::to_string(index) + " 不是规则块");
  }
  st.saveFullUndo("删除规则");
  st.Blocks.erase(static_cast<size_t>(index));
  st.dirty = true;
}

int astDuplicateRule(astEditorState& st, int index) {
  if (index < 0 || static_cast<size_t>(index) >= st.Blocks.size() || !st.Blocks[static_cast<size_t>(index)].isRule()) {
    throw UserError("无效索引");
  }
  st.saveFullUndo("复制规则");
  auto copy = std::make_shared<RuleNode>(*st.Blocks[static_cast<size_t>(index)].RuleData);
  copy->ID = generateRuleID();
  copy->Dirty = true;
  st.Blocks.insert(static_cast<size_t>(index), FilterBlock::rule(std::move(copy)));
  st.dirty = true;
  return index;
}

namespace {

enum class Catches { No, Yes, Unsure };

// Whether every item a value list `mine` admits passes `theirs`: equal
// lines do, and so do lines with the same operator that list at least my
// exact names ("==" or none with quoted names).
Catches covers(const Condition& theirs, const Condition& mine) {
  if (theirs == mine) return Catches::Yes;
  if (theirs.lineCount() != 1 || mine.lineCount() != 1 || theirs.Operator() != mine.Operator()) return Catches::Unsure;
  if (theirs.Operator() != "==") return Catches::Unsure;
  for (std::string_view v : mine.Values()) {
    bool found = false;
    for (std::string_view w : theirs.Values()) found = found || w == v;
    if (!found) return Catches::Unsure;
  }
  return Catches::Yes;
}

// Whether `rule`, before a new rule with `conditions`, would take every item
// the new rule could match. A rule that is off or lets items fall through
// takes none for good; a condition the new rule does not have narrows the
// rule, so it leaves the new rule some items.
Catches catchesEverything(const RuleNode& rule, const ConditionMap& conditions) {
  if (rule.State == kStateDisabled || rule.HasContinue) return Catches::No;
  Catches all = Catches::Yes;
  for (const auto& [keyword, c] : rule.Conditions) {
    auto mine = conditions.find(keyword);
    if (mine == conditions.end()) return Catches::No;
    if (covers(c, mine->second) == Catches::Unsure) all = Catches::Unsure;
  }
  return all;
}

}  // namespace

NewRuleResult astCreateRule(astEditorState& st, const std::vector<catDef>& categories, const std::string& name) {
  const catDef* cat = findCategory(categories, name);
  if (!cat) throw UserError("未找到分类: " + name);
  std::vector<int> rules;  // the category's rules, in block order
  st.Blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (b.isRule() && matchesCategory(*b.RuleData, cat->Path, cat->Exact)) rules.push_back(static_cast<int>(i));
  });
  if (rules.empty()) throw UserError("分类「" + name + "」中没有可作为模板的规则");
  const RuleNode* tmpl = &st.getRuleNode(rules.front());

  st.saveFullUndo("在「" + name + "」中新建规则");
  auto node = std::make_shared<RuleNode>();
  node->ID = generateRuleID();
  node->State = kStateShow;
  node->Action = kStateShow;
  const std::string tier = "custom_" + generateRuleID().substr(0, 6);
  const std::string typeTag = "$type->" + cat->Path;
  const std::string tierTag = "$tier->" + tier;
  node->Tags = StringList{typeTag, tierTag};
  node->HeaderLine = SharedText("Show # " + typeTag + " " + tierTag);
  if (auto c = tmpl->Conditions.find("Class"); c != tmpl->Conditions.end()) {
    node->Conditions.insert_or_assign("Class", c->second);
  }
  node->Styles = tmpl->Styles;
  node->Meta.TypePath = SharedText(cat->Path);
  node->Meta.Tier = SharedText(tier);
  node->Meta.TypeCn = tmpl->Meta.TypeCn;
  node->Meta.TierCn = SharedText(std::string(customTierName(st.traditional)));
  node->Dirty = true;

  NewRuleResult placed{rules.back() + 1, "位于分类末尾"};
  for (int i : rules) {
    const RuleNode& r = st.getRuleNode(i);
    const Catches c = catchesEverything(r, node->Conditions);
    if (c == Catches::No) continue;
    placed = c == Catches::Yes ? NewRuleResult{i, "位于「" + ruleTierName(r.Meta) + "」之前"}
                               : NewRuleResult{rules.front(), "位于分类顶部"};
    break;
  }
  st.Blocks.insert(static_cast<size_t>(placed.Index), FilterBlock::rule(std::move(node)));
  st.dirty = true;
  return placed;
}

}  // namespace ls
