#include "editor/rule_structure.h"

#include <memory>

#include "common/status.h"
#include "editor/category_match.h"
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

int astCreateRule(astEditorState& st, const std::vector<catDef>& categories, const std::string& name) {
  const catDef* cat = findCategory(categories, name);
  if (!cat) throw UserError("未找到分类: " + name);
  const RuleNode* tmpl = nullptr;
  int last = -1;
  st.Blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (!b.isRule() || !matchesCategory(*b.RuleData, cat->Path, cat->Exact)) return;
    if (!tmpl) tmpl = b.RuleData.get();
    last = static_cast<int>(i);
  });
  if (!tmpl) throw UserError("分类「" + name + "」中没有可作为模板的规则");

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
  node->Meta.TierCn = SharedText("自定义");
  node->Dirty = true;
  st.Blocks.insert(static_cast<size_t>(last + 1), FilterBlock::rule(std::move(node)));
  st.dirty = true;
  return last + 1;
}

}  // namespace ls
