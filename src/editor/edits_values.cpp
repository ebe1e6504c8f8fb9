/*
 * Converts parts of a rule to the JSON values that edits carry and back, and applies one edit to
 * one rule. The reading and the setting functions share the same shapes, with null for an absent
 * value, so applyToNode can compare what a rule has now directly with the edit's From and To. For
 * the kinds it handles it first asks whether the change is already there, then whether it may be
 * made, and only then touches the rule. Outcomes cover these cases; a value of the wrong shape
 * throws instead.
 */
#include "editor/edits_values.h"

#include <nlohmann/json.hpp>

#include "editor/rule_states.h"
#include "filter/writer.h"

namespace ls {
namespace {

Json colorValue(const std::optional<Color>& c) {
  if (!c) return nullptr;
  return Json::array({(*c)[0], (*c)[1], (*c)[2], (*c)[3]});
}

// Counterpart of colorValue: null clears the colour, and a list of fewer than four numbers throws.
std::optional<Color> colorFrom(const Json& v) {
  if (v.is_null()) return std::nullopt;
  return Color{v.at(0).get<int>(), v.at(1).get<int>(), v.at(2).get<int>(), v.at(3).get<int>()};
}

template <class T>
Json optionalValue(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

template <class T>
std::optional<T> optionalFrom(const Json& v) {
  if (v.is_null()) return std::nullopt;
  return v.get<T>();
}

// Null clears every field of the group. The shapes must match those of styleGroupValue, or an edit
// that was just applied would not be recognised as already there.
void setStyleGroup(RuleStyleAST& s, std::string_view group, const Json& v) {
  if (group == "SetTextColor") s.TextColor = colorFrom(v);
  else if (group == "SetBorderColor") s.BorderColor = colorFrom(v);
  else if (group == "SetBackgroundColor") s.BgColor = colorFrom(v);
  else if (group == "SetFontSize") s.FontSize = optionalFrom<int>(v);
  else if (group == "PlayAlertSound") {
    // Sound and volume can each be null inside a group that is present, hence optionalFrom on the
    // member as well as the test on the group.
    s.AlertSound = v.is_null() ? std::nullopt : optionalFrom<int>(v.at("sound"));
    s.AlertVolume = v.is_null() ? std::nullopt : optionalFrom<int>(v.at("volume"));
    // The null test comes first because at() on a null value throws.
    s.IsPositional = !v.is_null() && v.at("positional").get<bool>();
  } else if (group == "CustomAlertSound") s.CustomSound = optionalFrom<std::string>(v);
  else if (group == "PlayEffect") {
    s.EffectColor = v.is_null() ? std::nullopt : optionalFrom<std::string>(v.at("color"));
    s.EffectTemp = !v.is_null() && v.at("temp").get<bool>();
  } else if (group == "MinimapIcon") {
    s.IconSize = v.is_null() ? std::nullopt : optionalFrom<int>(v.at("size"));
    s.IconColor = v.is_null() ? std::nullopt : optionalFrom<std::string>(v.at("color"));
    s.IconShape = v.is_null() ? std::nullopt : optionalFrom<std::string>(v.at("shape"));
  } else {
    // Reached by a style edit whose key names no group and whose To is not null; with a null To,
    // applyToNode already finds it equal to the null that styleGroupValue gives.
    throw std::runtime_error("unknown style group");
  }
}

Condition conditionFrom(const Json& lines) {
  Condition c;
  bool first = true;
  for (const Json& line : lines) {
    const std::string op = line.at("op").get<std::string>();
    const auto values = line.at("values").get<std::vector<std::string>>();
    // The first line goes through set and further ones through addLine, so a keyword written
    // twice, as ">= 60" and "<= 75", keeps both lines.
    if (first) c.set(op, values);
    else c.addLine(op, values);
    first = false;
  }
  return c;
}

}  // namespace

// A missing condition holds nothing. Values are compared as exact text, so the quotes of a base
// type count.
bool holdsValue(const Condition* c, std::string_view v) {
  if (!c) return false;
  for (std::string_view x : c->Values()) {
    if (x == v) return true;
  }
  return false;
}

namespace {

NodeEditResult notApplicable(std::string reason) { return {EditOutcome::NotApplicable, std::move(reason)}; }

}  // namespace

// Lines are joined by '\n' with none at the end. Leaving the name notes out keeps a changed
// translation of a name from looking like an edit of the rule.
std::string ruleText(const RuleNode& n) {
  std::string out;
  for (const std::string& line : astGenerateRuleLines(n)) {
    // Name notes follow the mapping, not the player: a save writes them anew.
    if (isNameNoteLine(line)) continue;
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

// A key added here also needs a branch in styleGroupValue and setStyleGroup: without the first its
// value always reads as null, without the second setting it throws.
const std::vector<std::string>& styleGroupKeys() {
  static const std::vector<std::string> keys = {"SetTextColor",   "SetBorderColor",   "SetBackgroundColor",
                                                "SetFontSize",    "PlayAlertSound",   "CustomAlertSound",
                                                "PlayEffect",     "MinimapIcon"};
  return keys;
}

Json styleGroupValue(const RuleStyleAST& s, std::string_view group) {
  if (group == "SetTextColor") return colorValue(s.TextColor);
  if (group == "SetBorderColor") return colorValue(s.BorderColor);
  if (group == "SetBackgroundColor") return colorValue(s.BgColor);
  if (group == "SetFontSize") return optionalValue(s.FontSize);
  if (group == "PlayAlertSound") {
    // The positional flag alone does not make a sound: with neither sound nor volume the group is
    // absent. The temp flag of PlayEffect is treated the same way when there is no colour.
    if (!s.AlertSound && !s.AlertVolume) return nullptr;
    return Json{{"sound", optionalValue(s.AlertSound)}, {"volume", optionalValue(s.AlertVolume)},
                {"positional", s.IsPositional}};
  }
  if (group == "CustomAlertSound") return optionalValue(s.CustomSound);
  if (group == "PlayEffect") {
    if (!s.EffectColor) return nullptr;
    return Json{{"color", *s.EffectColor}, {"temp", s.EffectTemp}};
  }
  if (group == "MinimapIcon") {
    if (!s.IconSize && !s.IconColor && !s.IconShape) return nullptr;
    return Json{{"size", optionalValue(s.IconSize)}, {"color", optionalValue(s.IconColor)},
                {"shape", optionalValue(s.IconShape)}};
  }
  return nullptr;
}

Json conditionValue(const RuleNode& n, std::string_view keyword) {
  // Null says the rule lacks the keyword, which differs from an empty list.
  auto it = n.Conditions.find(keyword);
  if (it == n.Conditions.end()) return nullptr;
  Json lines = Json::array();
  // One object per line in the rule's order, so the same lines in another order compare as a
  // different condition.
  for (const ConditionLine& line : it->second.lines()) lines.push_back(Json{{"op", line.Operator}, {"values", line.Values}});
  return lines;
}

NodeEditResult applyToNode(RuleNode& n, const MyEdit& e) {
  if (e.Kind == kEditState) {
    const std::string to = e.To.get<std::string>();
    if (n.State == to) return {EditOutcome::AlreadyThere, {}};
    // The editor keeps a rule it emptied of items off: so does a re-application.
    if (n.EmptiedOfBaseTypes && to != kStateDisabled) return notApplicable("规则中已没有物品");
    n.State = to;
    // Action keeps "show" or "hide" while the rule is disabled: a shown rule switched off has
    // State "disabled" and Action "show", which is what adding a base type to an emptied rule
    // later restores.
    if (to != kStateDisabled) n.Action = to;
    if (to == kStateDisabled) keepCommentsCommented(n);
    return {};
  }
  if (e.Kind == kEditStyle) {
    // The player chose this look: it is set whatever the new version has.
    if (styleGroupValue(n.Styles, e.Key) == e.To) return {EditOutcome::AlreadyThere, {}};
    setStyleGroup(n.Styles, e.Key, e.To);
    return {};
  }
  if (e.Kind == kEditCondition) {
    // With From ">= 75" and To ">= 80", a rule at 75 is changed, one at 80 already has the edit,
    // and one at 78 is refused. A null From works alike: the condition is added only where the
    // rule has none.
    const Json now = conditionValue(n, e.Key);
    if (now == e.To) return {EditOutcome::AlreadyThere, {}};
    // A condition the author changed too: which of the two is meant is the
    // player's call, not ours.
    if (now != e.From) return notApplicable("条件已被修改");
    if (e.To.is_null()) n.Conditions.erase(e.Key);
    else n.Conditions.insert_or_assign(e.Key, conditionFrom(e.To));
    // Meta.Ilvl is a second copy of the number and would go stale if only the condition changed.
    if (e.Key == "ItemLevel") {
      n.Meta.Ilvl.reset();
      if (!e.To.is_null()) {
        // The last line with values decides: ">= 60" followed by "<= 75" leaves 75. Text that stoi
        // cannot read clears the number again.
        for (const Json& line : e.To) {
          if (!line.at("values").empty()) {
            try {
              n.Meta.Ilvl = std::stoi(line.at("values").at(0).get<std::string>());
            } catch (const std::exception&) {
              n.Meta.Ilvl.reset();
            }
          }
        }
      }
    }
    return {};
  }
  if (e.Kind == kEditAddBase) {
    auto it = n.Conditions.find("BaseType");
    if (holdsValue(it == n.Conditions.end() ? nullptr : &it->second, e.Key)) return {EditOutcome::AlreadyThere, {}};
    // Creates the condition when the rule has none; an empty operator is then filled with "==",
    // while an existing one is kept.
    Condition& c = n.Conditions["BaseType"];
    if (c.Operator().empty()) c.setOperator("==");
    c.appendValue(e.Key);
    // As a move in the editor: a rule emptied by the editor comes back on.
    if (n.EmptiedOfBaseTypes) {
      n.EmptiedOfBaseTypes = false;
      n.State = n.Action;
    }
    return {};
  }
  if (e.Kind == kEditRemoveBase) {
    auto it = n.Conditions.find("BaseType");
    // The rule does not hold the item: what the player wanted.
    if (it == n.Conditions.end() || !holdsValue(&it->second, e.Key)) return {EditOutcome::AlreadyThere, {}};
    it->second.removeValue(e.Key);
    // Action is left alone here, so that the add-base branch can return the rule to its former
    // state.
    if (it->second.Values().empty()) {
      // As the editor does: without base types the rule would catch every
      // item of its class, so it goes off.
      n.Conditions.erase("BaseType");
      n.State = kStateDisabled;
      keepCommentsCommented(n);
      n.EmptiedOfBaseTypes = true;
    }
    return {};
  }
  // Created, deleted and source edits end here: they concern a whole rule or its place among the
  // others, not a value inside one.
  return notApplicable("无法应用到单条规则");
}

}  // namespace ls
