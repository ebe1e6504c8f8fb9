/*
 * Checks a filter's base types against the scraped item names. The constructor folds the names to
 * lower case and keeps them twice, as a set for whole names and as one joined text for parts of
 * names; the check then walks the BaseType lines of the rules that are not disabled and collects
 * the values found in neither.
 */
#include "editor/known_names.h"

#include <nlohmann/json.hpp>

#include "filter/model.h"
#include "translate/mapping_tree.h"

namespace ls {
namespace {

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Only ASCII letters are folded; the bytes of other UTF-8 characters pass unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::string unquotedValue(std::string_view token) {
  if (token.size() >= 2 && token.front() == '"' && token.back() == '"') token = token.substr(1, token.size() - 2);
  return std::string(token);
}

KnownNames::KnownNames(const nlohmann::json& db, const std::vector<std::string>& gameCategories) {
  const nlohmann::json* cats = objectMember(db, "categories");
  for (const std::string& category : gameCategories) {
    const nlohmann::json* cat = cats ? objectMember(*cats, category) : nullptr;
    const nlohmann::json* items = cat ? objectMember(*cat, "items") : nullptr;
    // One absent or empty category makes complete() false, and unknownBaseTypes then reports
    // nothing.
    if (!items || items->empty()) {
      missing_.push_back(category);
      continue;
    }
    checked_.push_back(category);
    forEachTextItem(*items, [&](const std::string& en, const std::string&) {
      std::string l = lowered(en);
      joined_ += l;
      // Keeps a part from matching across two names: "iron ring\ngold ring\n" does not contain
      // "ring gold".
      joined_ += '\n';
      lower_.insert(std::move(l));
    });
  }
}

bool KnownNames::knows(std::string_view value, bool exact) const {
  const std::string l = lowered(value);
  if (lower_.count(l)) return true;
  // A value with a newline of its own could match across that separator.
  if (exact || l.find('\n') != std::string::npos) return false;
  return joined_.find(l) != std::string::npos;
}

std::vector<UnknownName> unknownBaseTypes(const BlockList& blocks, const KnownNames& known) {
  std::vector<UnknownName> out;
  if (!known.complete()) return out;
  blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (!b.isRule() || b.RuleData->State == kStateDisabled) return;  // the game reads no disabled rule
    const RuleNode& n = *b.RuleData;
    const auto it = n.Conditions.find("BaseType");
    if (it == n.Conditions.end()) return;
    const Condition& c = it->second;
    for (size_t line = 0; line < c.lineCount(); ++line) {
      const Condition::LineView v = c.line(line);
      // With another operator or none, "Ring" passes because "Iron Ring" contains it.
      const bool exact = v.Operator == "==";
      for (const auto token : v.Values) {
        std::string name = unquotedValue(token);
        if (!known.knows(name, exact)) out.push_back({static_cast<int>(i), n.ID, std::move(name)});
      }
    }
  });
  return out;
}

}  // namespace ls
