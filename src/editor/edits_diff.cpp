#include "editor/edits_diff.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <iterator>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "editor/edits_apply.h"
#include "editor/edits_values.h"

namespace ls {
namespace {

struct Entry {
  RuleRef ref;
  const RuleNode* node;
};

std::vector<Entry> entriesOf(const BlockList& blocks) {
  std::vector<Entry> out;
  const auto refs = ruleRefsOf(blocks);
  for (size_t i = 0; i < refs.size(); ++i) {
    if (refs[i]) out.push_back({*refs[i], blocks[i].RuleData.get()});
  }
  return out;
}

bool sameTags(const Entry& a, const Entry& b) { return a.ref.Type == b.ref.Type && a.ref.Tier == b.ref.Tier; }

std::vector<std::string> linesOf(const RuleNode& n) {
  std::vector<std::string> out;
  const std::string text = ruleText(n);
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) out.push_back(text.substr(start, nl - start));
  out.push_back(text.substr(start));
  std::sort(out.begin(), out.end());
  return out;
}

// How much two rules with the same tags have in common: lines, and base
// types (an extraction leaves the source most of its items).
size_t likeness(const Entry& a, const Entry& b) {
  const std::vector<std::string> la = linesOf(*a.node), lb = linesOf(*b.node);
  std::vector<std::string> common;
  std::set_intersection(la.begin(), la.end(), lb.begin(), lb.end(), std::back_inserter(common));
  size_t n = common.size();
  auto ba = a.node->Conditions.find("BaseType"), bb = b.node->Conditions.find("BaseType");
  if (ba != a.node->Conditions.end() && bb != b.node->Conditions.end()) {
    for (std::string_view v : ba->second.Values()) {
      for (std::string_view w : bb->second.Values()) n += v == w ? 1 : 0;
    }
  }
  return n;
}

// Past this many cells the middle is paired by identity alone (a file
// rewritten wholesale, where a finer pairing would tell nothing more).
constexpr size_t kMaxCells = size_t{16} << 20;

// For each saved rule, the index of its baseline partner or -1.
std::vector<int> pairRules(const std::vector<Entry>& a, const std::vector<Entry>& b) {
  std::vector<int> pair(b.size(), -1);
  // The common start and end are paired at once, up to a rule whose tags its
  // neighbour shares (an extracted or duplicated rule): there the content decides.
  size_t lo = 0;
  while (lo < a.size() && lo < b.size() && sameTags(a[lo], b[lo]) && !(lo + 1 < b.size() && sameTags(a[lo], b[lo + 1])) &&
         !(lo + 1 < a.size() && sameTags(a[lo + 1], b[lo]))) {
    pair[lo] = static_cast<int>(lo);
    ++lo;
  }
  size_t ea = a.size(), eb = b.size();
  while (ea > lo && eb > lo && sameTags(a[ea - 1], b[eb - 1]) && !(eb - 1 > lo && sameTags(a[ea - 1], b[eb - 2])) &&
         !(ea - 1 > lo && sameTags(a[ea - 2], b[eb - 1]))) {
    pair[--eb] = static_cast<int>(--ea);
  }
  const size_t n = ea - lo, m = eb - lo;
  if (n == 0 || m == 0) return pair;
  if (n * m > kMaxCells) {
    std::map<std::tuple<std::string_view, std::string_view, int>, int> byRef;
    for (size_t i = lo; i < ea; ++i) byRef[{a[i].ref.Type, a[i].ref.Tier, a[i].ref.Nth}] = static_cast<int>(i);
    for (size_t j = lo; j < eb; ++j) {
      auto it = byRef.find({b[j].ref.Type, b[j].ref.Tier, b[j].ref.Nth});
      if (it != byRef.end()) pair[j] = it->second;
    }
    return pair;
  }
  // len[i][j]: the longest common subsequence of a[lo+i..] and b[lo+j..].
  std::vector<uint32_t> len((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint32_t& { return len[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;) {
      at(i, j) = sameTags(a[lo + i], b[lo + j]) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  for (size_t i = 0, j = 0; i < n && j < m;) {
    // Of two saved rules with the tags of a[i], where skipping the first
    // loses no pair, the one closer to a[i] is its partner.
    if (sameTags(a[lo + i], b[lo + j]) && j + 1 < m && sameTags(a[lo + i], b[lo + j + 1]) &&
        at(i, j) == at(i, j + 1) && likeness(a[lo + i], b[lo + j + 1]) > likeness(a[lo + i], b[lo + j])) {
      ++j;
      continue;
    }
    if (sameTags(a[lo + i], b[lo + j])) {
      pair[lo + j] = static_cast<int>(lo + i);
      ++i, ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return pair;
}

bool sameRule(const RuleNode& a, const RuleNode& b) {
  if (!a.Dirty && !b.Dirty && a.OriginalLines == b.OriginalLines) return true;
  return ruleText(a) == ruleText(b);
}

std::vector<std::string> valuesOf(const Json& lines) {
  std::vector<std::string> out;
  if (lines.is_null()) return out;
  for (const Json& line : lines) {
    for (const Json& v : line.at("values")) out.push_back(v.get<std::string>());
  }
  return out;
}

// Base types as adds and removes when both sides are one plain line (or
// none): otherwise the condition is one edit.
bool plainBaseTypes(const Json& a, const Json& b) {
  auto plain = [](const Json& v) { return v.is_null() || v.size() == 1; };
  if (!plain(a) || !plain(b)) return false;
  return a.is_null() || b.is_null() || a[0].at("op") == b[0].at("op");
}

MyEdit edit(const char* kind, const RuleRef& ref, std::string key, Json from, Json to) {
  MyEdit e;
  e.Kind = kind;
  e.Rule = ref;
  e.Key = std::move(key);
  e.From = std::move(from);
  e.To = std::move(to);
  return e;
}

std::vector<MyEdit> ruleEdits(const Entry& a, const Entry& b) {
  if (sameRule(*a.node, *b.node)) return {};
  std::vector<MyEdit> out;
  std::vector<std::string> keywords;
  for (const auto& [k, c] : a.node->Conditions) keywords.push_back(k);
  for (const auto& [k, c] : b.node->Conditions) {
    if (!a.node->Conditions.contains(k)) keywords.push_back(k);
  }
  std::sort(keywords.begin(), keywords.end());
  for (const std::string& k : keywords) {
    const Json ca = conditionValue(*a.node, k), cb = conditionValue(*b.node, k);
    if (ca == cb) continue;
    if (k == "BaseType" && plainBaseTypes(ca, cb)) {
      std::vector<std::string> had = valuesOf(ca), has = valuesOf(cb);
      for (const std::string& v : had) {
        if (std::find(has.begin(), has.end(), v) == has.end()) out.push_back(edit(kEditRemoveBase, a.ref, v, nullptr, nullptr));
      }
      for (const std::string& v : has) {
        if (std::find(had.begin(), had.end(), v) == had.end()) out.push_back(edit(kEditAddBase, a.ref, v, nullptr, nullptr));
      }
      continue;
    }
    out.push_back(edit(kEditCondition, a.ref, k, ca, cb));
  }
  for (const std::string& g : styleGroupKeys()) {
    Json sa = styleGroupValue(a.node->Styles, g), sb = styleGroupValue(b.node->Styles, g);
    if (sa != sb) out.push_back(edit(kEditStyle, a.ref, g, std::move(sa), std::move(sb)));
  }
  if (a.node->State != b.node->State) out.push_back(edit(kEditState, a.ref, "", a.node->State, b.node->State));

  // These edits stand for the change only if they make the saved rule again;
  // what they cannot say (a comment, an action, a line the model keeps
  // verbatim) makes the rule's source the edit.
  RuleNode replay = *a.node;
  bool replays = true;
  for (const MyEdit& e : out) replays = replays && applyToNode(replay, e).Outcome != EditOutcome::NotApplicable;
  if (replays && ruleText(replay) == ruleText(*b.node)) return out;
  return {edit(kEditSource, a.ref, "", ruleText(*a.node), ruleText(*b.node))};
}

}  // namespace

std::vector<MyEdit> diffMyEdits(const BlockList& baseline, const BlockList& saved) {
  const std::vector<Entry> a = entriesOf(baseline), b = entriesOf(saved);
  const std::vector<int> pair = pairRules(a, b);
  std::vector<bool> paired(a.size(), false);
  for (int p : pair) {
    if (p >= 0) paired[static_cast<size_t>(p)] = true;
  }
  std::vector<MyEdit> out;
  size_t nextA = 0;
  auto deletionsUpTo = [&](size_t end) {
    for (; nextA < end; ++nextA) {
      if (paired[nextA]) continue;
      MyEdit e = edit(kEditDeleted, a[nextA].ref, "", ruleText(*a[nextA].node), nullptr);
      if (nextA > 0) e.After = a[nextA - 1].ref;
      if (nextA + 1 < a.size()) e.Before = a[nextA + 1].ref;
      out.push_back(std::move(e));
    }
  };
  std::optional<RuleRef> lastPaired;
  for (size_t j = 0; j < b.size(); ++j) {
    if (pair[j] >= 0) {
      const auto i = static_cast<size_t>(pair[j]);
      deletionsUpTo(i);
      nextA = i + 1;
      for (MyEdit& e : ruleEdits(a[i], b[j])) out.push_back(std::move(e));
      lastPaired = a[i].ref;
      continue;
    }
    MyEdit e = edit(kEditCreated, b[j].ref, "", nullptr, ruleText(*b[j].node));
    e.After = lastPaired;
    for (size_t k = j + 1; k < b.size(); ++k) {
      if (pair[k] >= 0) {
        e.Before = a[static_cast<size_t>(pair[k])].ref;
        break;
      }
    }
    out.push_back(std::move(e));
  }
  deletionsUpTo(a.size());
  // A move is a remove and an add: the add remembers where the item came from.
  for (MyEdit& add : out) {
    if (add.Kind != kEditAddBase) continue;
    for (const MyEdit& rm : out) {
      if (rm.Kind == kEditRemoveBase && rm.Key == add.Key && !(rm.Rule == add.Rule)) {
        add.From = Json{{"type", rm.Rule.Type}, {"tier", rm.Rule.Tier}, {"nth", rm.Rule.Nth}};
        break;
      }
    }
  }
  return out;
}

std::vector<MyEdit> withPendingEdits(std::vector<MyEdit> found, const std::vector<MyEdit>& kept) {
  const size_t fresh = found.size();
  for (const MyEdit& e : kept) {
    if (e.Applied) continue;
    const auto end = found.begin() + static_cast<std::ptrdiff_t>(fresh);
    if (std::none_of(found.begin(), end, [&](const MyEdit& f) { return f.sameChange(e); })) found.push_back(e);
  }
  return found;
}

}  // namespace ls
