#include "translate/item_links.h"

#include <string_view>
#include <vector>

#include <re2/re2.h>

#include "common/text.h"

namespace ls {
namespace {

// Group 1: link target; group 2: link text.
const RE2& itemLinkPattern() {
  static const RE2 re(
      R"re(<a [^>]*class="[^"]*(?:whiteitem|itemclass_map|Map|WorldAreas|MapFragment)[^"]*"[^>]*href="([^"]+)">([^<]+)</a>)re");
  return re;
}
const RE2& currencyLinkPattern() {
  static const RE2 re(
      R"re(<a [^>]*class="[^"]*item_currency[^"]*"[^>]*href="([^"]+)"[^>]*>(?:<img[^>]*>)?([^<]+)</a>)re");
  return re;
}
const RE2& divinationLinkPattern() {
  static const RE2 re(R"re(<a [^>]*class="[^"]*divination[^"]*"[^>]*href="([^"]+)">([^<]+)</a>)re");
  return re;
}
const RE2& gemLinkPattern() {
  static const RE2 re(R"re(<a [^>]*class="[^"]*gem_(?:blue|green|red)[^"]*"[^>]*href="([^"]+)">([^<]+)</a>)re");
  return re;
}

bool isOneOf(const std::string& s, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (s == n) return true;
  }
  return false;
}

// The category's primary pattern followed by its extra patterns.
std::vector<const RE2*> patternsOf(const std::string& category) {
  if (category == "Stackable_Currency") return {&currencyLinkPattern()};
  if (category == "Divination_Cards") return {&divinationLinkPattern()};
  if (category == "Skill_Gems" || category == "Support_Gems") return {&gemLinkPattern()};
  if (isOneOf(category, {"Omen", "Tattoo", "Liquid_Emotions", "Essences", "Oil"})) {
    return {&currencyLinkPattern(), &itemLinkPattern()};
  }
  if (isOneOf(category, {"Contracts", "Blueprints", "Expedition_Logbook", "Expedition_Logbooks",
                         "Inscribed_Ultimatum", "Incubators", "Corpses", "Fossil", "Resonator", "Scarab",
                         "Breachstones"})) {
    return {&itemLinkPattern(), &currencyLinkPattern()};
  }
  return {&itemLinkPattern()};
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
  for (const RE2* re : patternsOf(category)) {
    re2::StringPiece input(html);
    re2::StringPiece target, text;
    while (RE2::FindAndConsume(&input, *re, &target, &text)) {
      if (++links > kMaxItemLinksPerPage) {
        if (tooMany) *tooMany = true;
        return table;
      }
      std::string page = pageNameOf(std::string_view(target.data(), target.size()));
      if (table.count(page)) continue;
      std::string name(trimSpace(std::string_view(text.data(), text.size())));
      if (mapLike && language == "us") {
        name = page;
        for (char& ch : name) {
          if (ch == '_') ch = ' ';
        }
      }
      table.emplace(std::move(page), std::move(name));
    }
  }
  return table;
}

}  // namespace ls
