#include "editor/edits_apply.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "editor/edits_values.h"
#include "editor/state.h"
#include "filter/parser.h"
#include "filter/rule_id.h"

namespace ls {
namespace {

std::string refKey(const RuleRef& r) { return r.Type + '\x1f' + r.Tier + '\x1f' + std::to_string(r.Nth); }

// The first rule of a rule's text read as a file, or null.
std::shared_ptr<RuleNode> ruleFromText(const Json& text, const TagMap& tags) {
  if (!text.is_string()) return nullptr;
  for (const FilterBlock& b : parseFilterText(text.get<std::string>(), tags)) {
    if (b.isRule()) return std::make_shared<RuleNode>(*b.RuleData);
  }
  return nullptr;
}

int indexOfID(const BlockList& blocks, const std::string& id) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].isRule() && blocks[i].RuleData->ID == id) return static_cast<int>(i);
  }
  return -1;
}

// How far around a neighbour a created rule is looked for when the other
// neighbour is gone.
constexpr int kNearby = 8;

}  // namespace

std::vector<std::optional<RuleRef>> ruleRefsOf(const BlockList& blocks,
                                               const std::function<bool(const RuleNode&)>& skip) {
  std::vector<std::optional<RuleRef>> out(blocks.size());
  std::map<std::pair<std::string_view, std::string_view>, int> seen;
  blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (!b.isRule() || (skip && skip(*b.RuleData))) return;
    const RuleMeta& m = b.RuleData->Meta;
    int& n = seen[{std::string_view(m.TypePath), std::string_view(m.Tier)}];
    out[i] = RuleRef{std::string(m.TypePath), std::string(m.Tier), n++};
  });
  return out;
}

ApplyCounts applyMyEdits(astEditorState& st, std::vector<MyEdit>& edits) {
  const BlockList before = st.Blocks;
  // Identities are taken once: rules inserted or deleted on the way do not
  // shift the others' places. Rules are then found by their ID.
  // Rules the player created are not counted among rules with their tags:
  // applied again to a file that holds them, the others keep the places
  // they had in the translated file.
  std::unordered_set<std::string> createdTexts;
  for (const MyEdit& e : edits) {
    if (e.Kind != kEditCreated) continue;
    if (std::shared_ptr<RuleNode> n = ruleFromText(e.To, st.tagsMap)) createdTexts.insert(ruleText(*n));
  }
  const auto created = [&](const RuleNode& n) { return !createdTexts.empty() && createdTexts.contains(ruleText(n)); };
  std::map<std::string, std::string> idOf;
  {
    const auto refs = ruleRefsOf(st.Blocks, created);
    for (size_t i = 0; i < refs.size(); ++i) {
      if (!refs[i]) continue;
      if (st.Blocks[i].RuleData->ID.empty()) {
        auto node = std::make_shared<RuleNode>(*st.Blocks[i].RuleData);
        node->ID = generateRuleID();
        st.Blocks.set(i, FilterBlock::rule(std::move(node)));
      }
      idOf[refKey(*refs[i])] = st.Blocks[i].RuleData->ID;
    }
  }
  std::map<std::string, size_t> indexBefore;  // where each rule was before this run
  {
    const auto refs = ruleRefsOf(before, created);
    for (size_t i = 0; i < refs.size(); ++i) {
      if (refs[i]) indexBefore[refKey(*refs[i])] = i;
    }
  }
  // An item moved by the player that the new version no longer has where
  // the player took it from: the author moved or dropped it, and adding it
  // would put it in two rules.
  auto leftItsOrigin = [&](const MyEdit& e) {
    if (e.Kind != kEditAddBase || !e.From.is_object()) return false;
    RuleRef origin;
    try {
      origin = {e.From.at("type").get<std::string>(), e.From.at("tier").get<std::string>(), e.From.at("nth").get<int>()};
    } catch (const std::exception&) {
      return false;
    }
    auto it = indexBefore.find(refKey(origin));
    if (it == indexBefore.end()) return true;
    const RuleNode& n = *before[it->second].RuleData;
    auto c = n.Conditions.find("BaseType");
    return !holdsValue(c == n.Conditions.end() ? nullptr : &c->second, e.Key);
  };
  auto indexOf = [&](const RuleRef& r) {
    auto it = idOf.find(refKey(r));
    return it == idOf.end() ? -1 : indexOfID(st.Blocks, it->second);
  };
  std::unordered_set<std::string> inserted;
  ApplyCounts counts;

  for (MyEdit& e : edits) {
    NodeEditResult r;
    if (e.Kind == kEditCreated) {
      std::shared_ptr<RuleNode> node = ruleFromText(e.To, st.tagsMap);
      const int prev = e.After ? indexOf(*e.After) : -1;
      const int next = e.Before ? indexOf(*e.Before) : -1;
      const int size = static_cast<int>(st.Blocks.size());
      if (!node) {
        r = {EditOutcome::NotApplicable, "规则文本无法读取"};
      } else if ((e.After || e.Before) && prev < 0 && next < 0) {
        r = {EditOutcome::NotApplicable, "相邻规则已不存在"};
      } else {
        const std::string text = ruleText(*node);
        const int from = prev >= 0 ? prev + 1 : std::max(0, next - kNearby);
        const int to = next > prev && next >= 0 ? next : std::min(size, from + kNearby);
        bool there = false;
        for (int i = from; i < to && !there; ++i) {
          const FilterBlock& b = st.Blocks[static_cast<size_t>(i)];
          there = b.isRule() && !inserted.contains(b.RuleData->ID) && ruleText(*b.RuleData) == text;
        }
        if (there) {
          r = {EditOutcome::AlreadyThere, {}};
        } else {
          // After its neighbour and after what this run put there before it,
          // so that rules created one after another keep their order.
          int pos = prev >= 0 ? prev + 1 : (next >= 0 ? next : 0);
          while (prev >= 0 && pos < size && st.Blocks[static_cast<size_t>(pos)].isRule() &&
                 inserted.contains(st.Blocks[static_cast<size_t>(pos)].RuleData->ID)) {
            ++pos;
          }
          node->ID = generateRuleID();
          node->Dirty = true;  // written in the file's layout, with fresh name notes
          inserted.insert(node->ID);
          st.Blocks.insert(static_cast<size_t>(pos), FilterBlock::rule(std::move(node)));
        }
      }
    } else {
      const int index = e.Kind == kEditDeleted ? -1 : indexOf(e.Rule);
      if (e.Kind == kEditDeleted) {
        // Only the rule as the player deleted it: with it gone, its place
        // among its tags may hold another rule.
        const std::shared_ptr<RuleNode> was = ruleFromText(e.From, st.tagsMap);
        const std::string text = was ? ruleText(*was) : "";
        int found = -1;
        for (size_t i = 0; i < st.Blocks.size() && found < 0 && was; ++i) {
          const FilterBlock& b = st.Blocks[i];
          if (b.isRule() && b.RuleData->Meta.TypePath == was->Meta.TypePath && b.RuleData->Meta.Tier == was->Meta.Tier &&
              ruleText(*b.RuleData) == text) {
            found = static_cast<int>(i);
          }
        }
        // Not there: the file already lacks the rule, as the player wanted.
        if (found >= 0) st.Blocks.erase(static_cast<size_t>(found));
        else r = {EditOutcome::AlreadyThere, {}};
      } else if (index < 0) {
        r = {EditOutcome::NotApplicable, "规则已不存在"};
      } else if (e.Kind == kEditSource) {
        const RuleNode& now = *st.Blocks[static_cast<size_t>(index)].RuleData;
        const std::string text = ruleText(now);
        std::shared_ptr<RuleNode> node = ruleFromText(e.To, st.tagsMap);
        const std::shared_ptr<RuleNode> was = ruleFromText(e.From, st.tagsMap);
        if (node && text == ruleText(*node)) {
          r = {EditOutcome::AlreadyThere, {}};
        } else if (!was || text != ruleText(*was)) {
          r = {EditOutcome::NotApplicable, "规则已被作者修改"};
        } else if (!node) {
          r = {EditOutcome::NotApplicable, "规则文本无法读取"};
        } else {
          node->ID = now.ID;
          node->Dirty = true;
          st.Blocks.set(static_cast<size_t>(index), FilterBlock::rule(std::move(node)));
        }
      } else {
        auto node = std::make_shared<RuleNode>(*st.Blocks[static_cast<size_t>(index)].RuleData);
        try {
          const auto c = node->Conditions.find("BaseType");
          const bool holds = holdsValue(c == node->Conditions.end() ? nullptr : &c->second, e.Key);
          if (e.Kind == kEditAddBase && !holds && leftItsOrigin(e)) r = {EditOutcome::NotApplicable, "物品已不在该规则中"};
          else r = applyToNode(*node, e);
        } catch (const std::exception&) {  // a hand-edited record with a value of the wrong shape
          r = {EditOutcome::NotApplicable, "修改记录无法读取"};
        }
        if (r.Outcome == EditOutcome::Applied) {
          node->Dirty = true;
          st.Blocks.set(static_cast<size_t>(index), FilterBlock::rule(std::move(node)));
        }
      }
    }
    e.Applied = r.Outcome != EditOutcome::NotApplicable;
    e.Reason = r.Reason;
    if (e.Applied) ++counts.Applied;
    else ++counts.NotApplicable;
    if (r.Outcome == EditOutcome::Applied) counts.Changed = true;
  }

  if (counts.Changed) {
    astUndoEntry entry;
    entry.Description = "重新应用我的修改";
    entry.FullBlocks = before;
    st.undoStack.push_back(std::move(entry));
    st.redoStack.clear();
    st.dirty = true;
  }
  return counts;
}

MyEdit reversedEdit(const MyEdit& e) {
  MyEdit r = e;
  r.Applied = true;
  r.Reason.clear();
  if (e.Kind == kEditAddBase) {
    r.Kind = kEditRemoveBase;
  } else if (e.Kind == kEditRemoveBase) {
    r.Kind = kEditAddBase;
  } else if (e.Kind == kEditCreated) {
    r.Kind = kEditDeleted;
  } else if (e.Kind == kEditDeleted) {
    r.Kind = kEditCreated;
  }
  std::swap(r.From, r.To);
  return r;
}

std::string reapplyReport(const std::string& file, const ApplyCounts& counts) {
  return "已重新应用我的修改: " + file + ": 应用 " + std::to_string(counts.Applied) + " 项, 无法应用 " +
         std::to_string(counts.NotApplicable) + " 项";
}

}  // namespace ls
