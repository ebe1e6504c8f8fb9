/*
 * Turns the tokens in rule headers into a state per strictness level, guesses the level a document
 * stands at, and moves it to another. strictnessTokensOf parses one header, and taggedRules
 * collects the rules that have tokens, for both the guess and the plan. planStrictness only reads
 * the state and lists the changes, so it also serves to count them in advance. astApplyStrictness
 * carries that plan out, journal entry first.
 */
#include "editor/strictness.h"

#include <array>
#include <string>
#include <vector>

#include "common/status.h"
#include "editor/level_file.h"
#include "editor/rule_states.h"
#include "editor/state.h"

namespace ls {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Levels are single digits in the set; anything longer is capped rather than
// overflowing.
int levelNumber(std::string_view digits) {
  int n = 0;
  // Digits are dropped once n reaches 100000, so the result is at most 999999 and the +1 of a
  // shifted token still fits.
  for (char c : digits) n = n < 100000 ? n * 10 + (c - '0') : n;
  return n;
}

// A %H token overrides the rule's own action in both directions: with %H3 a Hide rule becomes Show
// at level 3. Without one the action stays as it is.
std::string_view actionAt(const RuleNode& n, const StrictnessTokens& t, int level) {
  if (!t.showActionUpTo) return n.Action;
  return level <= *t.showActionUpTo ? kStateShow : kStateHide;
}

// The state and action the tokens give the rule at `level`.
std::pair<std::string_view, std::string_view> targetAt(const RuleNode& n, const StrictnessTokens& t, int level) {
  const std::string_view action = actionAt(n, t, level);
  // A disabled rule still gets an action, the one it would have if it were active.
  return {t.activeAt(level) ? action : kStateDisabled, action};
}

// The node is borrowed from the block list, so an entry is usable only while the list still holds
// that node.
struct TaggedRule {
  size_t index;
  const RuleNode* node;
  StrictnessTokens tokens;
};

// The result must stay in block order, because planStrictness walks it with a single cursor.
std::vector<TaggedRule> taggedRules(const BlockList& blocks) {
  std::vector<TaggedRule> out;
  blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (!b.isRule()) return;
    StrictnessTokens t = strictnessTokensOf(b.RuleData->HeaderLine.view());
    if (t.any()) out.push_back({i, b.RuleData.get(), t});
  });
  return out;
}

// Example: an active Show rule with %D3 contradicts levels 4 to 6, and a disabled one with %D1 is
// explained from level 2 on. Levels 2 and 3 tie, and the strict comparisons keep 2. Without tagged
// rules the answer is 0.
int inferLevel(const std::vector<TaggedRule>& rules) {
  int best = 0;
  size_t bestContradicted = SIZE_MAX, bestExplained = 0;
  for (int level = 0; level <= 6; ++level) {
    size_t contradicted = 0, explained = 0;
    for (const auto& r : rules) {
      // A disabled rule never counts as a contradiction, since it may have been turned off on
      // purpose.
      if (r.node->State == kStateDisabled) {
        explained += !r.tokens.activeAt(level);
      } else {
        contradicted += r.node->State != targetAt(*r.node, r.tokens, level).first;
      }
    }
    if (contradicted < bestContradicted || (contradicted == bestContradicted && explained > bestExplained)) {
      best = level;
      bestContradicted = contradicted;
      bestExplained = explained;
    }
  }
  return best;
}

std::string description(int level, size_t count) {
  return "严格度调整为 " + std::to_string(level) + "，变更 " + std::to_string(count) + " 条规则";
}

}  // namespace

// Example: "%D3 %HS2 %RH1" gives shownUpTo 3, showActionUpTo 3 and disabledUpTo 1, so the rule is
// active at levels 2 and 3 only.
StrictnessTokens strictnessTokensOf(std::string_view h) {
  StrictnessTokens t;
  for (size_t i = h.find('%'); i != std::string_view::npos; i = h.find('%', i + 1)) {
    size_t k = i + 1;
    const bool reverse = k < h.size() && h[k] == 'R';
    if (reverse) ++k;
    if (k >= h.size() || (h[k] != 'D' && h[k] != 'H')) continue;
    const char letter = h[k++];
    // The S counts only with a digit behind it; otherwise no number is found and the token is
    // skipped.
    const bool shifted = k + 1 < h.size() && h[k] == 'S' && isDigit(h[k + 1]);
    if (shifted) ++k;
    const size_t d = k;
    while (k < h.size() && isDigit(h[k])) ++k;
    if (k == d) continue;
    const int n = levelNumber(h.substr(d, k - d)) + (shifted ? 1 : 0);
    if (reverse) {
      if (letter == 'H') t.disabledUpTo = n;  // the set writes no %RD
    } else if (letter == 'D') {
      t.shownUpTo = n;
    } else {
      t.showActionUpTo = n;
    }
  }
  return t;
}

int inferStrictnessLevel(const BlockList& blocks) { return inferLevel(taggedRules(blocks)); }

StrictnessPlan planStrictness(const astEditorState& st, int level, const LevelFile* file) {
  if (level < 0 || level > 6) throw UserError("无效的严格度: " + std::to_string(level));
  const std::vector<TaggedRule> rules = taggedRules(st.Blocks);
  // Taken from the states before any change: a rule is judged as turned off on purpose against
  // this level, not the requested one.
  const int current = inferLevel(rules);
  std::vector<std::optional<LevelRuleState>> paired;
  if (file) paired = file->pair(st.Blocks);

  StrictnessPlan plan;
  auto consider = [&](size_t index, const RuleNode& n, std::string_view state, std::string_view action) {
    // Rules already as wanted are left out, so the count and the undo entry cover real changes
    // only.
    if (n.State == state && n.Action == action) return;
    plan.changes.push_back({static_cast<int>(index), std::string(state), std::string(action)});
  };
  auto byHand = [&](const RuleNode& n) {
    if (n.ID.empty()) return false;
    const auto it = st.playerStates.find(n.ID);
    return it != st.playerStates.end() && it->second == n.State;
  };

  size_t next = 0;  // the next tagged rule
  st.Blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (!b.isRule()) return;
    // The cursor must advance before the early returns below. If a skipped rule left its entry
    // unconsumed, no later tagged rule would match.
    const TaggedRule* tagged = next < rules.size() && rules[next].index == i ? &rules[next++] : nullptr;
    const RuleNode& n = *b.RuleData;
    if (n.EmptiedOfBaseTypes || byHand(n)) return;  // emptied: it would catch every item of its class
    bool held = !n.ID.empty() && st.heldDisabled.count(n.ID);
    // Example: a disabled rule with %D3 while the document stands at level 2. It is noted before
    // the file is consulted, so it counts as held even if the file turns it on now.
    if (tagged && !held && !n.ID.empty() && n.State == kStateDisabled && tagged->tokens.activeAt(current)) {
      // Off where the tokens would have it on: turned off on purpose.
      plan.held.push_back(n.ID);
      held = true;
    }
    // The file's state wins over tokens and held marks, and reaches rules without tokens too.
    if (!paired.empty() && paired[i]) {
      consider(i, n, paired[i]->state, paired[i]->action);
      return;
    }
    if (!tagged) return;
    if (held) {
      // Only a set's file turns such a rule on; the tokens know it as off.
      consider(i, n, kStateDisabled, n.Action);
      return;
    }
    const auto [state, action] = targetAt(n, tagged->tokens, level);
    consider(i, n, state, action);
  });
  return plan;
}

int astApplyStrictness(astEditorState& st, int level, const LevelFile* file) {
  StrictnessPlan plan = planStrictness(st, level, file);
  // Kept even when no rule changes, and outside the journal entry recorded below.
  st.heldDisabled.insert(plan.held.begin(), plan.held.end());
  if (plan.changes.empty()) return 0;

  std::vector<int> indices;
  for (const StrictnessChange& c : plan.changes) indices.push_back(c.index);
  // One entry for all indices, taken before the first edit, makes the level change a single undo
  // step. The indices stay valid in the loop because editRule replaces blocks in place.
  st.saveBlockUndo(description(level, plan.changes.size()), indices);
  for (const StrictnessChange& c : plan.changes) {
    st.editRule(c.index, [&](RuleNode& n) {
      n.State = c.state;
      n.Action = c.action;
      if (n.State == kStateDisabled) keepCommentsCommented(n);
      // The level set this state, not the player.
      if (!n.ID.empty()) st.playerStates.erase(n.ID);
    });
  }
  return static_cast<int>(plan.changes.size());
}

}  // namespace ls
