// EditorMatchItem on every real item text against the real 3-STRICT filter
// of its game. Each answer must equal the rule a small evaluator in this
// file picks (written apart from the program's matcher, over the rules as
// a plain scan of the file finds them), and for a set of items the rule read
// by hand from the filter.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clipboard/item_props.h"
#include "editor/category_text_scan.h"
#include "editor/editor_fixture.h"
#include "editor/match_records.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// ---- The evaluator of this test ----

std::string lower(std::string s) {
  // Bytes of Chinese names are 0x80 and above, negative where char is signed, and std::tolower is
  // undefined for such values; hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits a filter line at blanks, drops the quotes and stops at a # outside them. BaseType ==
// "Chaos Orb" # note gives three words: BaseType, == and Chaos Orb.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  // `any` records that a word has begun even if it has no characters yet, so an empty pair of
  // quotes still counts as a value.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && c == '#') {
      break;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

// An operator not named here, such as = or ==, compares for equality.
bool cmp(const std::string& op, long a, long b) {
  if (op == ">=") return a >= b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  if (op == "<") return a < b;
  if (op == "!=" || op == "!") return a != b;
  return a == b;
}

// Whether one condition line holds for `it`; conditions the item cannot
// answer hold.
bool holds(const std::vector<std::string>& w, const GameItem& it) {
  // Needs at least one word; pick() skips lines without any before calling.
  const std::string& key = w[0];
  std::string op = "=";
  std::vector<std::string> vals(w.begin() + 1, w.end());
  // The operator may stand alone or touch its value. For ">=14" n is 2, which leaves ">=" and
  // "14"; for a lone ">=" n is npos, so the whole word is the operator and is removed from the
  // values. An empty value yields a null character here, which is no operator.
  if (!vals.empty() && std::string("=!<>").find(vals[0][0]) != std::string::npos) {
    const size_t n = vals[0].find_first_not_of("=!<>");
    op = vals[0].substr(0, n);
    if (n == std::string::npos) vals.erase(vals.begin());
    else vals[0] = vals[0].substr(n);
  }
  // One fitting value is enough, except for the negated operators, where the number must differ
  // from all values. With "!= 3 5", 5 equals a value and fails at once, while 4 runs through the
  // loop and holds.
  auto anyNumber = [&](long have) {
    for (const std::string& v : vals)
      if (cmp(op, have, std::stol(v)) != (op == "!=" || op == "!")) return op != "!=" && op != "!";
    return op == "!=" || op == "!";
  };
  // The condition holds when the word and the item agree, so "Corrupted False" holds for an item
  // that is not corrupted.
  auto flag = [&](bool have) { return (lower(vals.at(0)) == "true") == have; };
  // Under == the whole name must be equal, otherwise a part is enough, both ignoring case: "Orb"
  // finds "Chaos Orb" without an operator but not with ==.
  auto names = [&](const std::string& have) {
    for (const std::string& v : vals) {
      if (op == "==" ? lower(have) == lower(v) : lower(have).find(lower(v)) != std::string::npos) return true;
    }
    return false;
  };
  if (key == "Class") return names(it.ItemClass);
  if (key == "BaseType") return names(it.BaseType);
  if (key == "Rarity") {
    // Rarities compare by their place in this list. "<= Rare" means index 2 or less, so Normal and
    // Magic pass and Unique, at 3, does not. A word outside the list gets 4.
    const std::vector<std::string> order = {"Normal", "Magic", "Rare", "Unique"};
    const long have = std::find(order.begin(), order.end(), it.Rarity) - order.begin();
    for (const std::string& v : vals) {
      if (cmp(op, have, std::find(order.begin(), order.end(), v) - order.begin())) return true;
    }
    return false;
  }
  if (key == "ItemLevel") return !it.ItemLevel || anyNumber(*it.ItemLevel);
  if (key == "Quality") return anyNumber(it.Quality);
  if (key == "StackSize") return anyNumber(it.StackSize);
  if (key == "MapTier" || key == "WaystoneTier") {
    // A printed tier decides. A map or waystone without one cannot answer, so the condition holds;
    // other items count as tier 0, so that "MapTier >= 14" fails for a pair of boots.
    if (it.MapTier) return anyNumber(*it.MapTier);
    return it.ItemClass == "Maps" || it.ItemClass == "Waystones" || anyNumber(0);
  }
  if (key == "GemLevel") return !it.GemLevel || anyNumber(*it.GemLevel);
  if (key == "MemoryStrands") return !it.MemoryStrands || anyNumber(*it.MemoryStrands);
  if (key == "Sockets" || key == "LinkedSockets" || key == "SocketGroup") {
    // A blank starts a new group and a dash only links. "R-G-B W" gives the groups RGB and W, RGBW
    // in all and a longest link of 3. Starting with one empty group makes an item without sockets
    // come out as 0.
    std::vector<std::string> groups(1);
    for (char c : it.Sockets) {
      if (c == ' ') groups.emplace_back();
      else if (c != '-') groups.back() += c;
    }
    std::string all;
    size_t longest = 0;
    for (const std::string& g : groups) all += g, longest = std::max(longest, g.size());
    if (key == "LinkedSockets") return anyNumber(static_cast<long>(longest));
    // "5GGG": a count and letters the sockets (one group for SocketGroup) hold.
    auto fits = [&](std::string have, const std::string& v) {
      // If the value is all digits, this is npos: the count is then the whole value and no letters
      // remain. Without leading digits the count is empty and the size is not checked.
      const size_t digits = v.find_first_not_of("0123456789");
      const std::string count = v.substr(0, digits);
      if (!count.empty() && !cmp(op, static_cast<long>(have.size()), std::stol(count))) return false;
      for (char c : v.substr(count.size())) {
        const size_t at = have.find(c);
        if (at == std::string::npos) return false;
        // Each letter uses up one socket, so GGG needs three green ones and not the same one three
        // times.
        have.erase(at, 1);
      }
      return true;
    };
    for (const std::string& v : vals) {
      if (key == "Sockets" && fits(all, v)) return true;
      // Here one linked group has to satisfy count and letters by itself; sockets from different
      // groups do not add up.
      if (key == "SocketGroup") {
        for (const std::string& g : groups)
          if (!g.empty() && fits(g, v)) return true;
      }
    }
    return false;
  }
  if (key == "Corrupted") return flag(it.Corrupted);
  if (key == "Mirrored") return flag(it.Mirrored);
  if (key == "Identified") return flag(it.Identified);
  if (key == "FracturedItem") return flag(it.Fractured);
  if (key == "SynthesisedItem") return flag(it.Synthesised);
  if (key == "BlightedMap") return flag(it.BlightedMap);
  if (key == "UberBlightedMap") return flag(it.UberBlightedMap);
  if (key == "AnyEnchantment") return flag(it.Enchanted);
  if (key == "HasImplicitMod") return flag(it.HasImplicit);
  // One listed influence on the item is enough; "None" holds for an item that has no influence.
  if (key == "HasInfluence") {
    for (const std::string& v : vals) {
      if (v == "None" ? it.Influences.empty()
                      : std::find(it.Influences.begin(), it.Influences.end(), v) != it.Influences.end())
        return true;
    }
    return false;
  }
  if (key == "HasExplicitMod") {
    // When the text gives no modifier names, the condition cannot be judged and so holds.
    if (!it.ExplicitModNames) return true;
    long count = 1;
    std::string countOp = ">=";
    // A leading number is how many modifiers are wanted, and the operator applies to it: >= 2 "A"
    // "B" "C" needs two of the three. It is removed so that it is not looked up as a name. Without
    // a number, one match is enough.
    if (!vals.empty() && !vals[0].empty() && std::isdigit(static_cast<unsigned char>(vals[0][0]))) {
      count = std::stol(vals[0]);
      countOp = op;
      vals.erase(vals.begin());
    }
    long have = 0;
    for (const std::string& v : vals) {
      for (const std::string& m : *it.ExplicitModNames) have += lower(m) == lower(v);
    }
    return cmp(countOp, have, count);
  }
  // These keywords are looked up among the item's markers under the same spelling. A missing
  // marker counts as false, so "Replica False" holds for an item without it.
  for (const char* printed : {"ZanaMemory", "Scourged", "Imbued", "Foulborn", "TwiceCorrupted",
                              "HasCruciblePassiveTree", "IsVaalUnique", "HasVaalUniqueMod", "Replica"}) {
    if (key == printed) return flag(std::find(it.Markers.begin(), it.Markers.end(), key) != it.Markers.end());
  }
  // An item with no implicit at all has neither of these, so its tier is 0. With some implicit,
  // the line falls through and holds as one that cannot be answered.
  if ((key == "HasSearingExarchImplicit" || key == "HasEaterOfWorldsImplicit") && !it.HasImplicit) return anyNumber(0);
  return true;  // AreaLevel, DropLevel, Height, …: not in a copied text
}

// Lines that set the look or sound do not decide whether a rule matches. Continue is among them
// because pick() reads it from the scanned rule.
bool isAction(const std::string& k) {
  return k.starts_with("Set") || k.starts_with("Play") || k.starts_with("Minimap") || k.starts_with("Custom") ||
         k.starts_with("Disable") || k.starts_with("Enable") || k == "Continue";
}

// The block of the rule the game applies, -1 when none.
int pick(const std::vector<test::ScannedRule>& rules, const GameItem& it) {
  // Kept apart from the return value because a matching Continue rule decides only if no later
  // rule without Continue matches.
  int lastContinue = -1;
  for (const test::ScannedRule& r : rules) {
    if (r.state == "disabled") continue;
    bool all = true;
    for (size_t i = 1; i < r.lines.size() && all; ++i) {
      const std::vector<std::string> w = words(r.lines[i]);
      if (w.empty() || isAction(w[0])) continue;
      all = holds(w, it);
    }
    if (!all) continue;
    if (!r.continues) return r.block;
    // A later matching Continue rule replaces an earlier one, so the last of them is the answer
    // when the loop runs out.
    lastContinue = r.block;
  }
  return lastContinue;
}

// ---- The fixture ----

// English base type -> what the clients print, as the mapping files hold
// it (names the real item texts show; see the item search's real-data test).
const char* kMappingCn = R"({"The Hook":"钩子","Eternal Life Flask":"不朽生命药剂","Silk Gloves":"丝绸手套",
"Vanguard Belt":"先锋腰带","Titan Greaves":"巨灵胫甲","Onyx Amulet":"黑曜护身符","Chain Belt":"扣链腰带",
"Crimson Jewel":"赤红珠宝","Jewelled Foil":"宝饰细剑","Chaos Orb":"混沌石"})";
const char* kMappingTw = R"({"Inscribed Ultimatum":"最後通牒雕刻","Blood-filled Vessel":"浸血碑器",
"Nightmare Map":"夢魘地圖","Dragonscale Boots":"龍鱗長靴","Noble Idol":"高貴魔偶","Stealth Boots":"匿蹤短靴"})";

// Holds the loaded filter twice: in the program and as a plain scan. useGame() fills both from the
// same text, so it has to run before matchFile() and ruleAt() are used.
struct MatchRealData : test::EditorTest {
  std::string filterText;
  std::vector<test::ScannedRule> rules;

  void useGame(bool poe2, const std::string& language) {
    const std::string game = poe2 ? "poe2" : "poe1";
    // Both games' filters are loaded under the same listed name, 3-STRICT, so the game has to be
    // chosen before the load.
    app.SetGameVersion(poe2 ? "POE2" : "POE1");
    app.SetLanguage(language);
    // Both scripts' names are written whichever is chosen, since Traditional texts are also
    // matched with Simplified chosen and the other way round.
    work.write("mappings/" + game + "/cn/mapping.json", kMappingCn);
    work.write("mappings/" + game + "/tw/mapping.json", kMappingTw);
    const std::string file = poe2 ? "Quellmark's filter 2 - 3-STRICT.filter" : test::kLevelFile;
    filterText = test::readOrFail(test::realdataDir() + "/" + game + "/" + file);
    work.write("output/" + game + "/" + file, filterText);
    app.editor().EditorLoadFilter("3-STRICT");
    // Scanning the very text the program loads is what makes the block numbers comparable with the
    // program's Index.
    rules = test::scanRules(filterText);
  }

  std::string itemText(const std::string& file) { return test::readOrFail(test::realdataDir() + "/item-text/" + file); }

  // An absent answer is recorded as a failure and replaced by a blank result, so callers need not
  // check for it.
  ItemMatchResult matchFile(const std::string& file) {
    const auto r = app.EditorMatchItem(itemText(file));
    EXPECT_TRUE(r);
    return r.value_or(ItemMatchResult{});
  }

  // Searches by block number, which is not the position in `rules`. Gives null for -1 or an
  // unknown block; the pointer lasts until useGame() replaces the rules.
  const test::ScannedRule* ruleAt(int block) const {
    for (const test::ScannedRule& r : rules)
      if (r.block == block) return &r;
    return nullptr;
  }
};

// Runs the item texts of each game under both scripts, so a Traditional text is also read with
// Simplified chosen.
TEST_F(MatchRealData, EveryItemTextGetsTheRuleTheGameApplies) {
  for (bool poe2 : {false, true}) {
    for (const char* language : {"cn", "tw"}) {
      useGame(poe2, language);
      for (const auto& e : fs::directory_iterator(test::realdataDir() + "/item-text")) {
        const std::string file = e.path().filename().string();
        // The file name's prefix tells the game; a text is skipped unless it belongs to the filter
        // now loaded.
        if (file.starts_with("poe2_") != poe2) continue;
        SCOPED_TRACE(file + " with " + language + " chosen");
        const ItemMatchResult r = matchFile(file);
        // The evaluator gets the English base type and class from the program's own answer. This
        // test therefore checks the choice of rule, while a wrongly resolved name has to show up
        // in the hand-checked table.
        GameItem item = readCopiedItem(itemText(file)).Item;
        item.BaseType = r.BaseType;
        item.ItemClass = r.ItemClass;
        const int expected = pick(rules, item);
        EXPECT_EQ(r.Matched, expected >= 0);
        // Without a match both sides must be -1. The message prints both headers, or a dash where
        // there is no rule, since a bare block number says little.
        EXPECT_EQ(r.Index, expected) << "base " << r.BaseType << ", class " << r.ItemClass << "\nprogram: "
                                     << (ruleAt(r.Index) ? ruleAt(r.Index)->lines.front() : "-") << "\nhere: "
                                     << (ruleAt(expected) ? ruleAt(expected)->lines.front() : "-");
        if (r.Matched) {
          const test::ScannedRule* rule = ruleAt(r.Index);
          // Stops the test before a null rule is read below; the index may name a block the scan
          // does not know.
          ASSERT_TRUE(rule);
          ASSERT_TRUE(r.Rule);
          EXPECT_EQ(r.Rule->TypePath, rule->type);
          EXPECT_EQ(r.State, rule->state);
        }
      }
    }
  }
}

// Read by hand from the filters: the header of the rule the game applies,
// and the base type it matches under.
struct Hand {
  const char* file;
  const char* language;  // the script chosen
  const char* header;    // the rule's header line as the file writes it
  const char* baseType;  // English
};

const Hand kHand[] = {
    // What the item search used to put first is in the comment.
    {"poe1_en_map_normal_blighted.txt", "cn", "Show # $type->maps->blighted $tier->t1", "Blighted Map"},  // a gem rule
    {"poe1_zh-CN_rare_belt.txt", "cn", "Show # %D5 $type->influenced->all $tier->t1top", "Vanguard Belt"},  // Crusader
    // A normal item in maps is hidden; AreaLevel >= 68 is assumed.
    {"poe1_zh-CN_normal_gloves_superior.txt", "cn", "Hide # $type->hidelayer $tier->normalmagicendgame", "Silk Gloves"},
    {"poe1_en_currency_chaos-orb.txt", "cn", "Show # %H6 $type->currency $tier->t4chaos", "Chaos Orb"},  // a stack of six
    {"poe1_en_unique_body-armour_carcass-jack.txt", "cn", "Show # $type->uniques $tier->ex6link", "Varnished Coat"},
    // Traditional texts with the Simplified script chosen.
    {"poe1_zh-TW_map-fragment_blood-filled-vessel.txt", "cn", "Show # %H7 $type->fragments $tier->t4", "Blood-filled Vessel"},
    {"poe1_zh-TW_map_rare_t16.txt", "cn", "Show # %H8 $type->maps->influenced $tier->zanamap", "Maps"},
    {"poe1_en_map-fragment_blood-filled-vessel.txt", "cn", "Show # %H7 $type->fragments $tier->t4", "Blood-filled Vessel"},
    {"poe1_zh-CN_divination-card_the-hook.txt", "cn", "Show # %H8 $type->divination $tier->t2", "The Hook"},
    {"poe1_en_currency_exalted-orb.txt", "cn", "Show # %HS4 $type->currency $tier->t5alchemy", "Exalted Orb"},
    // Item level 70: not the "ItemLevel >= 86" rule just above.
    {"poe1_en_rare_wand_influenced.txt", "cn", "Show # %D3 $type->influenced->all $tier->any", "Imbued Wand"},
    {"poe1_en_unique_helmet_starkonjas-head.txt", "cn", "Show # %H5 $type->uniques $tier->t3boss", "Silken Hood"},
    {"poe2_en_waystone_rare_tier13.txt", "cn", "Show # %DS3 $type->waystones $tier->waystone_t13 !maps_regularhigh", "Waystone"},
    {"poe2_en_gem_uncut-skill-gem_ee2.txt", "cn", "Show # %H5 $type->gems->uncut $tier->skill19 !typebased_gems1",
     "Uncut Skill Gem"},
    {"poe2_en_unique_boots_thunderstep.txt", "cn", "Show # $type->uniques $tier->corrupteduniques !uniques_b",
     "Steeltoe Boots"},
};

// Compares with headers read by hand, so a mistake shared by the program and the evaluator above
// can still be noticed.
TEST_F(MatchRealData, HandCheckedRules) {
  std::string current;
  for (const Hand& h : kHand) {
    SCOPED_TRACE(h.file);
    const bool poe2 = std::string(h.file).starts_with("poe2_");
    const std::string setup = std::string(poe2 ? "poe2" : "poe1") + h.language;
    // Loads a filter only when game or script differs from the row before. With the rows grouped
    // by game, that makes two loads for the fifteen rows; a mixed order would still work but load
    // more often.
    if (setup != current) useGame(poe2, h.language), current = setup;
    const ItemMatchResult r = matchFile(h.file);
    EXPECT_EQ(r.BaseType, h.baseType);
    ASSERT_TRUE(r.Matched);
    const test::ScannedRule* rule = ruleAt(r.Index);
    ASSERT_TRUE(rule);
    std::string header = rule->lines.front();
    // The scanned line can still carry the carriage return of a CRLF file, which the headers in
    // the table lack.
    if (!header.empty() && header.back() == '\r') header.pop_back();
    EXPECT_EQ(header, h.header);
  }
}

}  // namespace
}  // namespace ls
