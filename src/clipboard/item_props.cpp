#include "clipboard/item_props.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "clipboard/item_text.h"

namespace ls {
namespace {

constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";  // ：

// A "label: value" line: the label without blanks, and the value trimmed.
struct Labelled {
  std::string key;
  std::string_view value;
};

std::optional<Labelled> labelled(std::string_view line) {
  size_t colon = line.find(':');
  size_t len = 1;
  const size_t wide = line.find(kFullWidthColon);
  if (wide != std::string_view::npos && (colon == std::string_view::npos || wide < colon)) {
    colon = wide;
    len = kFullWidthColon.size();
  }
  if (colon == std::string_view::npos || colon == 0 || colon > 40) return std::nullopt;
  Labelled l;
  for (char c : line.substr(0, colon)) {
    if (c != ' ') l.key += c;
  }
  l.value = trimItemText(line.substr(colon + len));
  return l;
}

bool isOneOf(std::string_view s, std::initializer_list<std::string_view> set) {
  return std::find(set.begin(), set.end(), s) != set.end();
}

// The first whole number in `s` ("+20% (augmented)" is 20, "1 / 8" is 1).
std::optional<int> firstNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] < '0' || s[i] > '9')) ++i;
  if (i == s.size()) return std::nullopt;
  int v = 0;
  for (; i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ','); ++i) {
    if (s[i] != ',') v = v * 10 + (s[i] - '0');
  }
  return v;
}

// The rarity as the filter knows it: currency, gems and cards are Normal.
std::string rarityOf(std::string_view printed) {
  if (isOneOf(printed, {"Normal", "普通"})) return "Normal";
  if (isOneOf(printed, {"Magic", "魔法"})) return "Magic";
  if (isOneOf(printed, {"Rare", "稀有"})) return "Rare";
  if (isOneOf(printed, {"Unique", "传奇", "傳奇"})) return "Unique";
  if (isOneOf(printed, {"Currency", "Gem", "Divination Card", "通货", "通貨", "宝石", "寶石", "命运卡", "命運卡"}))
    return "Normal";
  return "";
}

bool isGem(std::string_view printedRarity) { return isOneOf(printedRarity, {"Gem", "宝石", "寶石"}); }

// "Armoured Map (Tier 2)", "地圖（階級 16）", "Uncut Skill Gem (Level 9)":
// the name without the bracket, and the number inside it.
std::string_view cutBracket(std::string_view name, std::optional<int>& tier, std::optional<int>& level) {
  struct Form {
    std::string_view open;
    bool isTier;
  };
  constexpr Form kForms[] = {{"(Tier ", true}, {"\xEF\xBC\x88\xE9\x9A\x8E\xE7\xB4\x9A", true},  // （階級
                             {"\xEF\xBC\x88\xE9\x98\xB6\xE7\xBA\xA7", true},                        // （阶级
                             {"(Level ", false}};
  for (const Form& f : kForms) {
    const size_t at = name.find(f.open);
    if (at == std::string_view::npos) continue;
    const auto n = firstNumber(name.substr(at + f.open.size()));
    (f.isTier ? tier : level) = n;
    return trimItemText(name.substr(0, at));
  }
  return name;
}

struct Marker {
  std::string_view line;
  void (*apply)(GameItem&);
};

const Marker kMarkers[] = {
    {"Corrupted", [](GameItem& i) { i.Corrupted = true; }},
    {"已腐化", [](GameItem& i) { i.Corrupted = true; }},
    {"已汙染", [](GameItem& i) { i.Corrupted = true; }},
    {"Mirrored", [](GameItem& i) { i.Mirrored = true; }},
    {"Unidentified", [](GameItem& i) { i.Identified = false; }},
    {"未鉴定", [](GameItem& i) { i.Identified = false; }},
    {"未鑑定", [](GameItem& i) { i.Identified = false; }},
    {"Fractured Item", [](GameItem& i) { i.Fractured = true; }},
    {"分裂之物", [](GameItem& i) { i.Fractured = true; }},
    {"破裂之物", [](GameItem& i) { i.Fractured = true; }},
    {"Synthesised Item", [](GameItem& i) { i.Synthesised = true; }},
    {"忆境物品", [](GameItem& i) { i.Synthesised = true; }},
    {"Shaper Item", [](GameItem& i) { i.Influences.push_back("Shaper"); }},
    {"塑界之器", [](GameItem& i) { i.Influences.push_back("Shaper"); }},
    {"Elder Item", [](GameItem& i) { i.Influences.push_back("Elder"); }},
    {"裂界之器", [](GameItem& i) { i.Influences.push_back("Elder"); }},
    {"Crusader Item", [](GameItem& i) { i.Influences.push_back("Crusader"); }},
    {"Redeemer Item", [](GameItem& i) { i.Influences.push_back("Redeemer"); }},
    {"Hunter Item", [](GameItem& i) { i.Influences.push_back("Hunter"); }},
    {"Warlord Item", [](GameItem& i) { i.Influences.push_back("Warlord"); }},
    // The two eldritch implicits are no influence to HasInfluence.
};

// An advanced copy's modifier header: `{ Prefix Modifier "Pope's" (Tier: 1) … }`.
std::optional<std::string> modName(std::string_view line) {
  for (std::string_view kind : {"Prefix Modifier \"", "Suffix Modifier \""}) {
    const size_t at = line.find(kind);
    if (at == std::string_view::npos) continue;
    const size_t start = at + kind.size();
    const size_t end = line.find('"', start);
    if (end != std::string_view::npos) return std::string(line.substr(start, end - start));
  }
  return std::nullopt;
}

void addMarker(GameItem& item, const char* keyword) {
  if (std::find(item.Markers.begin(), item.Markers.end(), keyword) == item.Markers.end()) item.Markers.push_back(keyword);
}

}  // namespace

CopiedItem readCopiedItem(std::string_view text) {
  CopiedItem out;
  const ClipboardItemInfo header = ParseClipboardItemFull(text);
  out.Lang = header.Lang;
  out.Name = header.Name;
  GameItem& item = out.Item;
  item.ItemClass = header.ItemClass;
  item.Rarity = rarityOf(header.Rarity);
  std::string_view base = cutBracket(header.BaseType, out.TierInName, out.LevelInName);
  if (out.TierInName) item.MapTier = *out.TierInName;
  if (out.LevelInName) item.GemLevel = out.LevelInName;
  if (item.Rarity == "Magic") out.MagicName = std::string(base);
  // English names carry the item's state in front of the base type.
  for (std::string_view prefix : {"Superior ", "Synthesised "}) {
    if (base.starts_with(prefix)) base.remove_prefix(prefix.size());
  }
  if (base.starts_with("Blighted ")) item.BlightedMap = true;
  if (base.starts_with("Blight-ravaged ")) item.UberBlightedMap = true;
  item.BaseType = std::string(base);

  const bool gem = isGem(header.Rarity);
  // A card's text describes its reward ("品质： +23%", "已腐化" of the gem
  // it gives): only its stack size is the card's own.
  const bool card = isOneOf(header.Rarity, {"Divination Card", "命运卡", "命運卡"});
  bool pastRequirements = false, advanced = false;
  std::vector<std::string> mods;
  for (std::string_view line : itemTextLines(text)) {
    if (line.empty() || line.starts_with("--------")) continue;
    if (card) {
      if (const auto l = labelled(line); l && isOneOf(l->key, {"StackSize", "堆叠数量", "堆疊數量"}))
        item.StackSize = firstNumber(l->value).value_or(1);
      continue;
    }
    if (line.starts_with("{")) {
      advanced = true;
      // An advanced copy heads implicits without marking their lines.
      for (std::string_view implicit : {"Implicit Modifier", "固定詞綴", "基底"}) {
        if (line.find(implicit) != std::string_view::npos) item.HasImplicit = true;
      }
      if (auto m = modName(line)) mods.push_back(std::move(*m));
      continue;
    }
    if (line.ends_with("(enchant)")) item.Enchanted = true;
    if (line.ends_with("(implicit)")) item.HasImplicit = true;
    if (line.ends_with("(scourge)")) addMarker(item, "Scourged");
    // The implicit a Zana memory puts on a map (the Traditional client's
    // wording is that of the real t16 map text).
    if (line.starts_with("Area is influenced by the Originator's Memories") || line == "區域受到開創者的記憶影響")
      addMarker(item, "ZanaMemory");
    for (const Marker& m : kMarkers) {
      if (line == m.line) m.apply(item);
    }
    if (line.starts_with("Requires") || line.starts_with("需求")) pastRequirements = true;
    const auto l = labelled(line);
    if (!l) continue;
    const std::string& k = l->key;
    const auto n = firstNumber(l->value);
    if (isOneOf(k, {"ItemLevel", "物品等级", "物品等級"})) item.ItemLevel = n;
    else if (isOneOf(k, {"Quality", "品质", "品質"}) && n) item.Quality = *n;
    else if (isOneOf(k, {"StackSize", "堆叠数量", "堆疊數量"}) && n) item.StackSize = *n;
    else if (isOneOf(k, {"MapTier", "WaystoneTier", "地图阶级", "地圖階級"}) && n) item.MapTier = *n;
    else if (isOneOf(k, {"MemoryStrands"}) && n) item.MemoryStrands = *n;
    else if (isOneOf(k, {"Sockets", "插槽"})) item.Sockets = std::string(l->value);
    else if (isOneOf(k, {"Requirements", "需求"})) pastRequirements = true;
    else if (gem && !pastRequirements && !item.GemLevel && isOneOf(k, {"Level", "等级", "等級"}) && n)
      item.GemLevel = n;
  }
  // The game prints memory strands only on an item that has some.
  if (!item.MemoryStrands) item.MemoryStrands = 0;
  // A replica unique's name says so.
  if (item.Rarity == "Unique" && out.Name.starts_with("Replica ")) addMarker(item, "Replica");
  // Only an English advanced copy names modifiers as the filter writes them.
  if (advanced && out.Lang == "en") item.ExplicitModNames = std::move(mods);
  if (item.Rarity == "Normal") item.ExplicitModNames = std::vector<std::string>{};
  return out;
}

}  // namespace ls
