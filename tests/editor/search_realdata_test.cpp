// The item search on every real item text whose base type the real filters
// hold: the rule ranked first holds that base type, with score 3 when the
// English client prints the name a filter writes, 2 when a Chinese client
// prints its translation.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/category_text_scan.h"
#include "editor/search.h"
#include "filter/parser.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// What a file of item-text/ names: the English base type as the filters
// write it and the score the rule holding it gets. Files whose base type no
// real filter holds have no English name.
struct ItemName {
  const char* file;
  const char* english;  // null: no real filter holds the base type
  int score;
};

const ItemName kItems[] = {
    {"poe1_en_currency_chaos-orb.txt", "Chaos Orb", 3},
    {"poe1_en_currency_essence.txt", "Weeping Essence of Anger", 3},
    {"poe1_en_currency_exalted-orb.txt", "Exalted Orb", 3},
    {"poe1_en_divination-card_boon-of-justice.txt", "Boon of Justice", 3},
    {"poe1_en_divination-card_saints-treasure.txt", "The Saint's Treasure", 3},
    {"poe1_en_gem_skill_void-sphere.txt", "Void Sphere", 3},
    {"poe1_en_gem_support_arcane-surge.txt", "Arcane Surge Support", 3},
    {"poe1_en_map-fragment_blood-filled-vessel.txt", "Blood-filled Vessel", 3},
    {"poe1_en_map_magic_tier2.txt", nullptr, 0},      // maps are filtered by class and tier
    {"poe1_en_map_normal_blighted.txt", nullptr, 0},  // likewise
    {"poe1_en_map_rare_nightmare.txt", "Nightmare Map", 3},
    {"poe1_en_rare_gloves.txt", "Assassin's Mitts", 3},
    {"poe1_en_rare_wand_influenced.txt", "Imbued Wand", 3},  // the earlier release only
    {"poe1_en_unique_body-armour_carcass-jack.txt", "Varnished Coat", 3},
    {"poe1_en_unique_helmet_starkonjas-head.txt", "Silken Hood", 3},
    {"poe1_zh-CN_divination-card_the-hook.txt", "The Hook", 2},
    {"poe1_zh-CN_magic_life-flask.txt", "Eternal Life Flask", 2},  // a magic name around the base type
    {"poe1_zh-CN_map_rare_tier13.txt", nullptr, 0},
    {"poe1_zh-CN_normal_gloves_superior.txt", "Silk Gloves", 2},  // "精良的 " before the base type
    {"poe1_zh-CN_rare_belt.txt", "Vanguard Belt", 2},
    {"poe1_zh-CN_rare_body-armour.txt", nullptr, 0},           // English name not known for sure
    {"poe1_zh-CN_rare_body-armour_advanced.txt", nullptr, 0},  // likewise
    {"poe1_zh-CN_rare_boots_advanced.txt", "Titan Greaves", 2},  // synthesised: "忆境 " before it
    {"poe1_zh-CN_rare_rune-dagger_advanced.txt", nullptr, 0},  // English name not known for sure
    {"poe1_zh-CN_rare_shield.txt", nullptr, 0},                // likewise
    {"poe1_zh-CN_unique_amulet_advanced.txt", "Onyx Amulet", 2},
    {"poe1_zh-CN_unique_belt_intl-client-cn-patch.txt", "Chain Belt", 2},
    {"poe1_zh-CN_unique_gloves.txt", "Silk Gloves", 2},
    {"poe1_zh-CN_unique_jewel.txt", "Crimson Jewel", 2},
    {"poe1_zh-CN_unique_weapon_rapier.txt", "Jewelled Foil", 2},
    {"poe1_zh-TW_currency-rarity_inscribed-ultimatum.txt", "Inscribed Ultimatum", 2},
    {"poe1_zh-TW_gem_support.txt", nullptr, 0},  // English name not known for sure
    {"poe1_zh-TW_map-fragment_blood-filled-vessel.txt", "Blood-filled Vessel", 2},
    {"poe1_zh-TW_map_rare_t16.txt", nullptr, 0},            // "Map (Tier 16)": by class and tier
    {"poe1_zh-TW_map_rare_t16_corrupted.txt", nullptr, 0},  // likewise
    {"poe1_zh-TW_map_rare_t17.txt", "Nightmare Map", 2},
    {"poe1_zh-TW_map_rare_t17_intl-client-tw-patch.txt", nullptr, 0},  // English name not known for sure
    {"poe1_zh-TW_rare_boots.txt", "Dragonscale Boots", 2},
    {"poe1_zh-TW_rare_idol.txt", "Noble Idol", 2},
    {"poe1_zh-TW_rare_two-hand-axe_from-chat.txt", nullptr, 0},  // English name not known for sure
    {"poe1_zh-TW_unique_boots_1.txt", nullptr, 0},               // likewise
    {"poe1_zh-TW_unique_boots_2.txt", "Stealth Boots", 2},       // "殘存 " before the base type
    {"poe2_en_currency_alloy.txt", "Swift Alloy", 3},
    {"poe2_en_currency_essence.txt", "Essence of Enhancement", 3},
    {"poe2_en_currency_gnawed-jawbone.txt", "Gnawed Jawbone", 3},
    {"poe2_en_gem_skill_herald-of-ice.txt", nullptr, 0},
    // The game prints the level or tier after these names: a partial match.
    {"poe2_en_gem_uncut-skill-gem.txt", "Uncut Skill Gem", 2},
    {"poe2_en_gem_uncut-skill-gem_ee2.txt", "Uncut Skill Gem", 2},
    {"poe2_en_rare_body-armour.txt", "Sacramental Robe", 3},
    {"poe2_en_rare_bow.txt", nullptr, 0},
    {"poe2_en_rare_bow_ee2.txt", nullptr, 0},
    {"poe2_en_unique_boots_thunderstep.txt", "Steeltoe Boots", 3},
    {"poe2_en_unique_focus_ee2.txt", "Crystal Focus", 3},
    {"poe2_en_waystone_rare.txt", "Waystone", 2},
    {"poe2_en_waystone_rare_advanced_ee2.txt", "Waystone", 2},
    {"poe2_en_waystone_rare_tier13.txt", "Waystone", 2},
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The header as the clients print it, read plainly: the class after its
// label, and the base type on the line before the first separator. Labels
// of real clients include "稀 有 度:" and "物品種類:".
ClipboardItemInfo readHeader(const std::string& text) {
  ClipboardItemInfo info;
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos <= text.size();) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(trim(std::string_view(text).substr(pos, nl - pos)));
    pos = nl + 1;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    for (std::string_view label : {"Item Class:", "物品类别:", "物品類別:", "物品種類:"}) {
      if (lines[i].starts_with(label)) info.ItemClass = trim(lines[i].substr(label.size()));
    }
    if (lines[i].starts_with("--------")) {
      if (i > 0) info.BaseType = lines[i - 1];
      break;
    }
  }
  return info;
}

struct Filter {
  std::string path;
  std::string text;
};

std::vector<Filter> filtersOf(bool poe2) {
  std::vector<std::string> paths;
  for (const std::string& p : test::realFilterFiles()) {
    if ((p.find("/poe2/") != std::string::npos) == poe2) paths.push_back(p);
  }
  for (const auto& e : fs::directory_iterator(test::realdataDir() + (poe2 ? "/older/poe2" : "/older/poe1"))) {
    paths.push_back(e.path().string());
  }
  std::vector<Filter> out;
  for (const std::string& p : paths) out.push_back({p, test::readOrFail(p)});
  return out;
}

TEST(SearchItemRealData, EveryItemTextFindsItsRuleFirst) {
  const std::string dir = test::realdataDir() + "/item-text";
  std::set<std::string> listed;
  for (const ItemName& n : kItems) listed.insert(n.file);
  for (const auto& e : fs::directory_iterator(dir)) {
    EXPECT_TRUE(listed.count(e.path().filename().string())) << "not in the table: " << e.path().filename();
  }

  // The chosen script's mapping as the mapping file would hold it: English
  // name -> the name the client of that script prints.
  std::map<std::string, NameTable> byScript;  // "cn", "tw"
  std::vector<std::pair<const ItemName*, ClipboardItemInfo>> items;
  for (const ItemName& n : kItems) {
    const ClipboardItemInfo info = readHeader(test::readOrFail(dir + "/" + n.file));
    ASSERT_FALSE(info.BaseType.empty()) << n.file;
    ASSERT_FALSE(info.ItemClass.empty()) << n.file;
    if (!n.english) continue;
    const std::string file = n.file;
    if (file.find("_zh-CN_") != std::string::npos) byScript["cn"][n.english] = info.BaseType;
    if (file.find("_zh-TW_") != std::string::npos) byScript["tw"][n.english] = info.BaseType;
    items.emplace_back(&n, info);
  }
  // Every Chinese base type holds its mapped name whole, possibly with words
  // around it (magic, synthesised, superior items).
  const NameTable noNames;
  const TagMap noTags;

  int checked = 0;
  for (bool poe2 : {false, true}) {
    for (const Filter& f : filtersOf(poe2)) {
      SCOPED_TRACE(f.path);
      const BlockList blocks(parseFilterText(f.text, {}));
      std::map<int, test::ScannedRule> rules;
      for (test::ScannedRule& r : test::scanRules(f.text)) rules[r.block] = std::move(r);
      for (const auto& [n, info] : items) {
        const std::string file = n->file;
        if (file.starts_with("poe2_") != poe2) continue;
        if (f.text.find("\"" + std::string(n->english) + "\"") == std::string::npos) continue;  // not in this release
        SCOPED_TRACE(file);
        const bool cn = file.find("_zh-CN_") != std::string::npos, tw = file.find("_zh-TW_") != std::string::npos;
        struct Setup {
          const char* what;
          const NameTable& mapping;
          const NameTable& altMapping;
        };
        std::vector<Setup> setups;
        if (cn) setups.push_back({"Simplified chosen", byScript["cn"], byScript["tw"]});
        if (tw) setups.push_back({"Traditional chosen", byScript["tw"], byScript["cn"]});
        if (tw) setups.push_back({"Traditional client, Simplified chosen", byScript["cn"], byScript["tw"]});
        if (!cn && !tw) setups.push_back({"English client", byScript["cn"], byScript["tw"]});
        for (const Setup& s : setups) {
          SCOPED_TRACE(s.what);
          const std::vector<scoredRule> found = scoreItemRules(blocks, info, {s.mapping, s.altMapping, noTags});
          ASSERT_FALSE(found.empty());
          EXPECT_EQ(found.front().score, n->score);
          const test::ScannedRule& first = rules.at(found.front().Rule.Index);
          EXPECT_FALSE(first.continues);
          EXPECT_NE(std::find(first.baseTypes.begin(), first.baseTypes.end(), n->english), first.baseTypes.end())
              << "first: block " << first.block << " " << first.type << " " << first.tier;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace ls
