#include "editor/basetype_moves.h"

#include <memory>

#include "common/status.h"
#include "editor/rule_states.h"
#include "editor/state.h"
#include "filter/rule_id.h"

namespace ls {
namespace {

std::string quoted(std::string_view name) {
  std::string q;
  q.reserve(name.size() + 2);
  q += '"';
  q += name;
  q += '"';
  return q;
}

bool holds(const Condition* c, std::string_view value) {
  if (!c) return false;
  for (std::string_view v : c->Values()) {
    if (v == value) return true;
  }
  return false;
}

const Condition* baseTypeOf(const RuleNode& node) {
  auto it = node.Conditions.find("BaseType");
  return it == node.Conditions.end() ? nullptr : &it->second;
}

// The rule's BaseType condition without the first value equal to `value`;
// nothing when it has no such value.
std::optional<Condition> without(const Condition& c, std::string_view value) {
  Condition rest = c;
  if (!rest.removeValue(value)) return std::nullopt;
  return rest;
}

// A rule left without values loses the condition and is turned off, since
// it would otherwise match every item its other conditions allow; it keeps
// its place, tags and action so that undo, a move back and the category view
// still find it. Returns the notice for the player, "" when the rule keeps
// values.
std::string store(RuleNode& node, Condition rest) {
  if (!rest.Values().empty()) {
    node.Conditions.insert_or_assign("BaseType", std::move(rest));
    return {};
  }
  node.Conditions.erase("BaseType");
  node.State = kStateDisabled;
  keepCommentsCommented(node);
  node.EmptiedOfBaseTypes = true;
  return ruleTierName(node.Meta) + " 已无物品，已禁用此规则";
}

// The source's BaseType condition without the display name's value, after
// the checks every edit makes. `noCondition` and `notFound` are the failures.
struct Taken {
  std::string value;  // the quoted English name
  Condition rest;
};

Taken take(const astEditorState& st, const RuleNode& node, const std::string& displayName, const char* noCondition,
           const char* notFoundPrefix) {
  const Condition* c = baseTypeOf(node);
  const std::string english = reverseMapBaseType(st, displayName, c);
  if (!c) throw UserError(noCondition);
  std::string value = quoted(english);
  std::optional<Condition> rest = without(*c, value);
  if (!rest) throw UserError(std::string(notFoundPrefix) + english + "」");
  return {std::move(value), std::move(*rest)};
}

}  // namespace

std::string reverseMapBaseType(const astEditorState& st, const std::string& displayName, const Condition* held) {
  const std::string* first = nullptr;
  for (const auto& [english, translation] : st.mapping) {
    if (translation != displayName) continue;
    if (holds(held, quoted(english))) return english;
    if (!first || english < *first) first = &english;
  }
  // An untranslated value the rule holds shows under its own name.
  if (first && holds(held, quoted(displayName))) return displayName;
  return first ? *first : displayName;
}

std::string ruleTierName(const RuleMeta& meta) {
  if (meta.TierNum) return "T" + std::to_string(*meta.TierNum);
  return std::string(meta.Tier.view());
}

std::string astMoveBaseType(astEditorState& st, const std::string& displayName, int source, int target) {
  const RuleNode& from = st.getRuleNode(source);
  st.getRuleNode(target);
  Taken t = take(st, from, displayName, "在源规则中未找到 BaseType 条件", "在源规则中未找到「");

  st.saveBlockUndo("移动「" + displayName + "」", {source, target});
  std::string notice;
  st.editRule(source, [&](RuleNode& n) { notice = store(n, std::move(t.rest)); });
  st.editRule(target, [&](RuleNode& n) {
    Condition& c = n.Conditions["BaseType"];
    if (c.Operator().empty()) c.setOperator("==");
    // A name the rule already holds is not written a second time.
    if (!holds(&c, t.value)) c.appendValue(t.value);
    // A rule the editor emptied holds an item again: it comes back with its
    // own action. A rule turned off by its author or the player stays off.
    if (n.EmptiedOfBaseTypes) {
      n.EmptiedOfBaseTypes = false;
      n.State = n.Action;
    }
  });
  return notice;
}

std::string astRemoveBaseType(astEditorState& st, const std::string& displayName, int index) {
  Taken t = take(st, st.getRuleNode(index), displayName, "在规则中未找到 BaseType 条件", "在规则中未找到「");
  st.saveBlockUndo("移除「" + displayName + "」", {index});
  std::string notice;
  st.editRule(index, [&](RuleNode& n) { notice = store(n, std::move(t.rest)); });
  return notice;
}

int astExtractBaseType(astEditorState& st, const std::string& displayName, int index) {
  const RuleNode& node = st.getRuleNode(index);
  Taken t = take(st, node, displayName, "在规则中未找到 BaseType 条件", "在规则中未找到「");

  st.saveFullUndo("从规则提取「" + displayName + "」");
  auto copy = std::make_shared<RuleNode>(node);
  copy->ID = generateRuleID();
  const std::string op = baseTypeOf(node)->Operator();
  copy->Conditions.insert_or_assign("BaseType", Condition(op, std::vector<std::string>{t.value}));
  copy->Dirty = true;
  st.editRule(index, [&](RuleNode& n) { store(n, std::move(t.rest)); });
  st.Blocks.insert(static_cast<size_t>(index), FilterBlock::rule(std::move(copy)));
  return index;
}

EditItemResult astEditItem(astEditorState& st, const std::string& displayName, int index) {
  const RuleNode& node = st.getRuleNode(index);
  const Condition* c = baseTypeOf(node);
  EditItemResult r;
  r.RuleIndex = index;
  if (c && c->Values().size() > 1) {
    r.RuleIndex = astExtractBaseType(st, displayName, index);
    r.Extracted = true;
  }
  r.Style = astGetRuleStyle(st.getRuleNode(r.RuleIndex), &st.mapping);
  return r;
}

}  // namespace ls
