#include "translate/item_links.h"

#include <optional>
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

// A kind of item link: the link pattern and the class words, one of which
// the link's class must hold.
struct LinkKind {
  LinkPattern pattern;
  std::initializer_list<std::string_view> classWords;
};

const LinkKind kItem{LinkPattern::Plain, {"whiteitem", "itemclass_map", "Map", "WorldAreas", "MapFragment"}};
const LinkKind kCurrency{LinkPattern::WithImage, {"item_currency"}};
const LinkKind kDivination{LinkPattern::Plain, {"divination"}};
const LinkKind kGem{LinkPattern::Plain, {"gem_blue", "gem_green", "gem_red"}};

// The category's primary kind followed by its extra kinds.
std::vector<const LinkKind*> kindsOf(const std::string& category) {
  if (category == "Stackable_Currency") return {&kCurrency};
  if (category == "Divination_Cards") return {&kDivination};
  if (category == "Skill_Gems" || category == "Support_Gems") return {&kGem};
  if (isOneOf(category, {"Omen", "Tattoo", "Liquid_Emotions", "Essence", "Oil"})) return {&kCurrency, &kItem};
  if (isOneOf(category, {"Contracts", "Blueprints", "Expedition_Logbook", "Expedition_Logbooks",
                         "Inscribed_Ultimatum", "Incubators", "Corpses", "Fossil", "Resonator", "Scarab",
                         "Breachstones"})) {
    return {&kItem, &kCurrency};
  }
  return {&kItem};
}

// The value of attribute `name` (written name="value") in a tag's attribute
// text; nullopt when the tag has none. "data-href" is not "href".
std::optional<std::string_view> attributeValue(std::string_view attrs, std::string_view name) {
  for (size_t i = attrs.find(name); i != std::string_view::npos; i = attrs.find(name, i + 1)) {
    const bool starts = i == 0 || attrs[i - 1] == ' ' || attrs[i - 1] == '\t' || attrs[i - 1] == '\n' || attrs[i - 1] == '\r';
    const size_t open = i + name.size();
    if (!starts || attrs.substr(open, 2) != "=\"") continue;
    const size_t close = attrs.find('"', open + 2);
    if (close == std::string_view::npos) return std::nullopt;
    return attrs.substr(open + 2, close - open - 2);
  }
  return std::nullopt;
}

// The link's target when it is a link of `kind`: its class holds one of the
// kind's words and it has a non-empty href.
std::optional<std::string_view> targetOf(std::string_view attrs, const LinkKind& kind) {
  const std::optional<std::string_view> cls = attributeValue(attrs, "class");
  if (!cls) return std::nullopt;
  bool hasWord = false;
  for (std::string_view word : kind.classWords) hasWord = hasWord || cls->find(word) != std::string_view::npos;
  if (!hasWord) return std::nullopt;
  std::optional<std::string_view> href = attributeValue(attrs, "href");
  if (!href || href->empty()) return std::nullopt;
  return href;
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
  for (const LinkKind* kind : kindsOf(category)) {
    const bool complete = forEachLink(html, kind->pattern, [&](std::string_view attrs, std::string_view text) {
      const std::optional<std::string_view> target = targetOf(attrs, *kind);
      if (!target) return true;
      if (++links > kMaxItemLinksPerPage) {
        if (tooMany) *tooMany = true;
        return false;
      }
      std::string page = pageNameOf(*target);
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
