#include "editor/category_changes.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "filter/writer.h"

namespace ls {
namespace {

ChangeInfo row(const RuleNode& shown, std::string_view oldState, std::string_view newState) {
  return {shown.Meta.TypeCn.str(), shown.Meta.TierCn.str(), shown.Meta.TierNum, std::string(oldState),
          std::string(newState), {}};
}

// A body line of the writer as keyword and values: the "#" of a disabled
// rule and the indent dropped (the state is compared on its own).
std::pair<std::string, std::string> keywordAndValues(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t#");
  if (start == std::string_view::npos) return {"", ""};
  line.remove_prefix(start);
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return {std::string(line), ""};
  std::string_view rest = line.substr(space + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return {std::string(line.substr(0, space)), std::string(rest)};
}

// The quoted names of a BaseType line's values.
std::vector<std::string> quotedNames(std::string_view values) {
  std::vector<std::string> out;
  size_t pos = 0;
  while ((pos = values.find('"', pos)) != std::string_view::npos) {
    const size_t end = values.find('"', pos + 1);
    if (end == std::string_view::npos) break;
    out.emplace_back(values.substr(pos + 1, end - pos - 1));
    pos = end + 1;
  }
  return out;
}

// The names as the chips show them: translated where the mapping knows them.
std::string joined(const std::vector<std::string>& names, const NameTable* mapping) {
  std::string out;
  for (const auto& n : names) {
    const auto it = mapping ? mapping->find(n) : NameTable::const_iterator{};
    out += (out.empty() ? "" : ", ") + (mapping && it != mapping->end() ? it->second : n);
  }
  return out;
}

// The lines of the rule by keyword, a repeated keyword numbered ("HasExplicitMod#2"), in line order.
std::vector<std::pair<std::string, std::string>> bodyLines(const RuleNode& rule) {
  std::vector<std::pair<std::string, std::string>> out;
  std::map<std::string, int> seen;
  const std::vector<std::string> lines = astGenerateRuleLines(rule);
  for (size_t i = 1; i < lines.size(); ++i) {
    if (isNameNoteLine(lines[i])) continue;
    auto [keyword, values] = keywordAndValues(lines[i]);
    if (keyword.empty()) continue;
    const int n = ++seen[keyword];
    out.emplace_back(n == 1 ? keyword : keyword + "#" + std::to_string(n), std::move(values));
  }
  return out;
}

// Every line that differs between the two sides of a paired rule.
std::vector<ChangeDetail> lineChanges(const RuleNode& old, const RuleNode& now, const NameTable* mapping) {
  // An unedited rule is still the baseline's node (the lists share it until an edit).
  if (&old == &now || old == now) return {};
  const auto before = bodyLines(old);
  const auto after = bodyLines(now);
  const auto find = [](const auto& lines, const std::string& key) -> const std::string* {
    for (const auto& [k, v] : lines) {
      if (k == key) return &v;
    }
    return nullptr;
  };
  std::vector<ChangeDetail> out;
  const auto compare = [&](const std::string& key, const std::string* was, const std::string* is) {
    if (was && is && *was == *is) return;
    const std::string what = key.substr(0, key.find('#'));
    if (what == "BaseType") {
      std::vector<std::string> gone = was ? quotedNames(*was) : std::vector<std::string>{};
      std::vector<std::string> came = is ? quotedNames(*is) : std::vector<std::string>{};
      std::vector<std::string> left, added;
      for (const auto& n : gone) {
        if (std::find(came.begin(), came.end(), n) == came.end()) left.push_back(n);
      }
      for (const auto& n : came) {
        if (std::find(gone.begin(), gone.end(), n) == gone.end()) added.push_back(n);
      }
      if (left.empty() && added.empty()) return;  // the same names in another order
      out.push_back({what, joined(left, mapping), joined(added, mapping)});
      return;
    }
    out.push_back({what, was ? *was : "", is ? *is : ""});
  };
  for (const auto& [key, value] : after) compare(key, find(before, key), &value);
  for (const auto& [key, value] : before) {
    if (!find(after, key)) compare(key, &value, nullptr);
  }
  return out;
}

}  // namespace

std::vector<ChangeInfo> changeList(const BlockList& current, const BlockList& baseline, const NameTable* mapping) {
  // Baseline rules by ID, in block order. A rule without an ID (read from
  // source text) has no identity and pairs with nothing.
  std::vector<const RuleNode*> before;
  std::unordered_map<std::string_view, size_t> byID;
  baseline.forEach([&](size_t, const FilterBlock& b) {
    if (!b.isRule()) return;
    if (!b.RuleData->ID.empty()) byID.emplace(b.RuleData->ID, before.size());
    before.push_back(b.RuleData.get());
  });

  std::vector<const RuleNode*> partner(before.size(), nullptr);
  std::vector<std::pair<const RuleNode*, long>> now;  // current rule, its baseline position or -1
  current.forEach([&](size_t, const FilterBlock& b) {
    if (!b.isRule()) return;
    const RuleNode* n = b.RuleData.get();
    long at = -1;
    if (!n->ID.empty()) {
      auto it = byID.find(n->ID);
      // The first rule with an ID takes the partner; a copy that kept the ID is new.
      if (it != byID.end() && !partner[it->second]) {
        at = static_cast<long>(it->second);
        partner[it->second] = n;
      }
    }
    now.emplace_back(n, at);
  });

  std::vector<ChangeInfo> out;
  size_t next = 0;  // baseline position up to which deleted rules were listed
  auto listDeletedUpTo = [&](size_t end) {
    for (; next < end; ++next) {
      if (!partner[next]) out.push_back(row(*before[next], stateDisplayName(before[next]->State), kNoState));
    }
  };
  for (const auto& [n, at] : now) {
    if (at < 0) {
      out.push_back(row(*n, kNoState, stateDisplayName(n->State)));
      continue;
    }
    listDeletedUpTo(static_cast<size_t>(at));
    if (next <= static_cast<size_t>(at)) next = static_cast<size_t>(at) + 1;
    const RuleNode& old = *before[static_cast<size_t>(at)];
    std::vector<ChangeDetail> details = lineChanges(old, *n, mapping);
    if (old.State == n->State && details.empty()) continue;
    ChangeInfo changed = row(*n, stateDisplayName(old.State), stateDisplayName(n->State));
    changed.Details = std::move(details);
    out.push_back(std::move(changed));
  }
  listDeletedUpTo(before.size());
  return out;
}

}  // namespace ls
