#pragma once
// The filter document: a list of blocks in file order. Every line of a file
// belongs to exactly one block. A raw block keeps its text verbatim; a rule
// block (a Show/Hide block whose header carries the tag comment) holds a
// parsed RuleNode.
//
// Rule nodes are immutable once built and shared, copy-on-write, between the
// document, its baseline and undo snapshots. To edit a rule, copy the node,
// change the copy and store the new pointer in the block:
//
//   auto node = std::make_shared<RuleNode>(*block.RuleData);
//   node->Styles.FontSize = 40;
//   node->Dirty = true;
//   block.RuleData = std::move(node);

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filter/condition.h"
#include "filter/condition_map.h"
#include "filter/shared_text.h"
#include "filter/string_list.h"

namespace ls {

// Red, green, blue, alpha.
using Color = std::array<int, 4>;

// What one written style line expresses, in the writer's order ("CustomAlertSound"
// has no group: a file's line stays an extra line).
enum class StyleGroup : uint8_t { TextColor, BorderColor, BgColor, FontSize, AlertSound, Effect, MinimapIcon };

// Style lines of one group that the fields below cannot express exactly: too
// few arguments (`MinimapIcon -1`, `SetTextColor 255 0`, a bare `PlayEffect`),
// a word or an unusual spelling where a number belongs, arguments the model
// ignores, or the same action written twice. While the group's fields are as
// they were read, the writer puts these lines back instead of the group's
// canonical line; once the group is edited they are ignored. The views never
// look at them.
struct VerbatimStyle {
  StyleGroup Group;
  std::string AsRead;              // the group's canonical line when read; "" when it had none
  std::vector<std::string> Lines;  // the lines as written, trimmed, without "#" or indentation

  bool operator==(const VerbatimStyle&) const = default;
};

// Style actions of a rule. An absent field: the rule has no such action.
struct RuleStyleAST {
  std::optional<Color> TextColor;
  std::optional<Color> BorderColor;
  std::optional<Color> BgColor;
  std::optional<int> FontSize;
  std::optional<int> AlertSound;
  std::optional<int> AlertVolume;
  bool IsPositional = false;
  std::optional<std::string> CustomSound;
  std::optional<std::string> EffectColor;
  bool EffectTemp = false;
  std::optional<int> IconSize;
  std::optional<std::string> IconColor;
  std::optional<std::string> IconShape;
  std::vector<VerbatimStyle> Verbatim;

  bool operator==(const RuleStyleAST&) const = default;
};

// Metadata from a rule's header comment.
// The texts are SharedText: rules share them with the file they were read
// from and with each other (most rules of a category have the same type path
// and translations).
struct RuleMeta {
  SharedText TypePath;  // "$type->" value, levels separated by "->"
  SharedText Tier;      // "$tier->" value
  std::optional<int> TierNum;
  std::optional<int> DisplayTier;  // last "%D…" token
  std::optional<int> HideTier;     // last "%H…" token
  SharedText TypeCn;
  SharedText TierCn;
  std::optional<int> Ilvl;  // first value of the last integer "ItemLevel" line
  int OriginalIdx = 0;      // block index when read

  bool operator==(const RuleMeta&) const = default;
};

inline constexpr std::string_view kStateShow = "show";
inline constexpr std::string_view kStateHide = "hide";
inline constexpr std::string_view kStateDisabled = "disabled";

struct RuleNode {
  std::string ID;      // 8 hex digits, new on every read; empty from source text
  std::string State;   // "show", "hide" or "disabled"
  std::string Action;  // "show" or "hide"; kept while disabled
  SharedText HeaderLine;  // as read, without trailing "\r"/"\n"
  StringList Tags;  // the tag tokens of the header comment, "$…->…" first, then "%…"
  // Keyword -> condition. Order carries no meaning; the writer imposes its own.
  ConditionMap Conditions;
  RuleStyleAST Styles;
  // The rule lets items fall through. Set by any body line that contains the
  // word "Continue"; the views skip such rules.
  bool HasContinue = false;
  // A body line read exactly "Continue". Only then does a regenerated rule end
  // with "Continue": a line that merely contains the word is kept where it
  // belongs (a value, a comment, an extra line), and adding a real Continue
  // would change what the game shows. Code that makes a rule continue sets
  // both flags.
  bool ContinueLine = false;
  // The rule was commented out in the file. Its extra lines then carry the
  // "#" of the disablement, which must go when the rule is enabled, or a
  // condition the model does not know (UnidentifiedItemTier, CorruptedMods,
  // …) would stay commented out and the rule would match more items.
  bool ReadDisabled = false;
  // The editor turned the rule off because it lost its last BaseType value:
  // without the condition it would catch every item its other conditions
  // allow. It stays off (strictness, presets and state switches leave it)
  // until it holds a base type again. Not written to the file.
  bool EmptiedOfBaseTypes = false;
  RuleMeta Meta;
  LineText OriginalLines;  // the rule's lines as read, header first, with any "\r"
  std::vector<std::string> ExtraLines;  // unclassified body lines, as read
  bool Dirty = false;

  bool operator==(const RuleNode&) const = default;
};

inline constexpr std::string_view kBlockRaw = "Raw";
inline constexpr std::string_view kBlockRule = "Rule";

struct FilterBlock {
  std::string Type;         // "Raw" or "Rule"
  SharedText OriginalText;  // raw blocks: the lines as read, joined with "\n"
  std::shared_ptr<const RuleNode> RuleData;  // rule blocks; null for raw blocks

  static FilterBlock raw(SharedText text) { return {std::string(kBlockRaw), std::move(text), nullptr}; }
  static FilterBlock rule(std::shared_ptr<const RuleNode> node) {
    return {std::string(kBlockRule), SharedText(), std::move(node)};
  }
  // What every rule lookup accepts as a rule.
  bool isRule() const { return Type == kBlockRule && RuleData != nullptr; }

  // Compares the nodes' contents, not their addresses.
  friend bool operator==(const FilterBlock& a, const FilterBlock& b) {
    if (a.Type != b.Type || a.OriginalText != b.OriginalText) return false;
    if (a.RuleData == b.RuleData) return true;
    return a.RuleData && b.RuleData && *a.RuleData == *b.RuleData;
  }
};

}  // namespace ls
