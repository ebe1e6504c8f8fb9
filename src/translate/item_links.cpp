#include "translate/item_links.h"

#include <string_view>
#include <vector>

#include "common/text.h"
#include "translate/item_link_patterns.h"

namespace ls {
namespace {

bool isOneOf(const std::string& s, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (s == n) return true;
  }
  return false;
}

// The category's primary pattern followed by its extra patterns.
std::vector<LinkPattern> patternsOf(const std::string& category) {
  using enum LinkPattern;
  if (category == "Stackable_Currency") return {Currency};
  if (category == "Divination_Cards") return {Divination};
  if (category == "Skill_Gems" || category == "Support_Gems") return {Gem};
  if (isOneOf(category, {"Omen", "Tattoo", "Liquid_Emotions", "Essences", "Oil"})) {
    return {Currency, Item};
  }
  if (isOneOf(category, {"Contracts", "Blueprints", "Expedition_Logbook", "Expedition_Logbooks",
                         "Inscribed_Ultimatum", "Incubators", "Corpses", "Fossil", "Resonator", "Scarab",
                         "Breachstones"})) {
    return {Item, Currency};
  }
  return {Item};
}

// "/us/Chaos_Orb/" -> "Chaos_Orb".
std::string pageNameOf(std::string_view target) {
  while (!target.empty() && target.back() == '/') target.remove_suffix(1);
  const size_t slash = target.rfind('/');
  if (slash != std::string_view::npos) target.remove_prefix(slash + 1);
  return std::string(target);
}

}  // namespace

NameTable extractBaseTypes(const std::string& html, const std::string& category, const std::string& language,
                           bool* tooMany) {
  const bool mapLike = category == "Maps" || category == "Waystones";
  NameTable table;
  int links = 0;
  if (tooMany) *tooMany = false;
  for (LinkPattern pattern : patternsOf(category)) {
    const bool complete = forEachLink(html, pattern, [&](std::string_view target, std::string_view text) {
      if (++links > kMaxItemLinksPerPage) {
        if (tooMany) *tooMany = true;
        return false;
      }
      std::string page = pageNameOf(target);
      if (table.count(page)) return true;
      std::string name(trimSpace(text));
      if (mapLike && language == "us") {
        name = page;
        for (char& ch : name) {
          if (ch == '_') ch = ' ';
        }
      }
      table.emplace(std::move(page), std::move(name));
      return true;
    });
    if (!complete) return table;
  }
  return table;
}

}  // namespace ls
