#include "editor/basetype_moves.h"

#include <memory>

#include "common/status.h"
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

void store(RuleNode& node, std::optional<Condition> rest) {
  if (rest->Values().empty()) {
    node.Conditions.erase("BaseType");
  } else {
    node.Conditions.insert_or_assign("BaseType", std::move(*rest));
  }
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

void astMoveBaseType(astEditorState& st, const std::string& displayName, int source, int target) {
  const RuleNode& from = st.getRuleNode(source);
  st.getRuleNode(target);
  Taken t = take(st, from, displayName, "在源规则中未找到 BaseType 条件", "在源规则中未找到「");

  st.saveBlockUndo("移动「" + displayName + "」", {source, target});
  st.editRule(source, [&](RuleNode& n) { store(n, std::move(t.rest)); });
  st.editRule(target, [&](RuleNode& n) {
    Condition& c = n.Conditions["BaseType"];
    if (c.Operator().empty()) c.setOperator("==");
    c.appendValue(t.value);
  });
}

void astRemoveBaseType(astEditorState& st, const std::string& displayName, int index) {
  Taken t = take(st, st.getRuleNode(index), displayName, "在规则中未找到 BaseType 条件", "在规则中未找到「");
  st.saveBlockUndo("移除「" + displayName + "」", {index});
  st.editRule(index, [&](RuleNode& n) { store(n, std::move(t.rest)); });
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
