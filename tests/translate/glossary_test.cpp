// The shipped game glossaries and the labels composed from them: the words
// older releases and other authors' files use that the vocabulary lacks.
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "translate/annotation_layers.h"
#include "translate/label_compose.h"
#include "translate/shipped_annotations.h"
#include "translate/translation_tables.h"

namespace ls {
namespace {

using nlohmann::json;

bool hasHan(const std::string& s) {
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0xE4 && c <= 0xE9) return true;
  }
  return false;
}

// Each game's two scripts list the same terms, each in Chinese, under a
// header naming where the terms come from.
TEST(ShippedGlossary, BothScriptsListTheSameTermsInChineseWithTheirSources) {
  for (bool poe2 : {false, true}) {
    SCOPED_TRACE(poe2 ? "poe2" : "poe1");
    std::set<std::string> keys[2];
    for (bool tw : {false, true}) {
      const json file = json::parse(shippedGlossaryText(poe2, tw));
      ASSERT_TRUE(file["sources"].is_array());
      EXPECT_GE(file["sources"].size(), 3u);
      ASSERT_TRUE(file["terms"].is_object());
      for (const auto& [en, zh] : file["terms"].items()) {
        keys[tw].insert(en);
        EXPECT_TRUE(hasHan(zh.get<std::string>())) << en;
        for (char c : en) EXPECT_FALSE(c >= 'A' && c <= 'Z') << en << ": keys are lower case";
      }
      EXPECT_EQ(shippedGlossary(poe2, tw).size(), file["terms"].size());
    }
    EXPECT_EQ(keys[0], keys[1]);
  }
}

struct Composers {
  LabelComposer of[2][2];  // [poe2][tw]
};
const Composers& composers() {
  static const Composers c = [] {
    auto make = [](bool poe2, bool tw) {
      const auto shipped = decodeAnnotations(shippedAnnotationText(poe2, tw));
      return LabelComposer(*shipped->sections, *shipped->tags, shippedGlossary(poe2, tw), shippedCommonWords(poe2, tw));
    };
    return Composers{{{make(false, false), make(false, true)}, {make(true, false), make(true, true)}}};
  }();
  return c;
}

// Tokens of earlier releases and other styles, in the shipped layers.
TEST(ShippedGlossary, ComposesTheGameWordsOfEarlierReleasesInBothScripts) {
  struct Case {
    bool poe2;
    const char* token;
    const char* cn;
    const char* tw;
  } cases[] = {
      // Influences, as the clients name them.
      {false, "shaper", "塑界者", "塑界者"},
      {false, "elder", "裂界者", "尊師"},
      {false, "hunter_t1", "狩猎者·T1", "狩獵者·T1"},
      {false, "crusaderredeemerwarlord", "圣战军王救赎者总督军", "聖戰軍王救贖者總督軍"},
      // Mechanics of past and present leagues.
      {false, "prophecy", "预言", "預言"},
      {false, "scourgedmaps", "天灾地图", "天災地圖"},
      {false, "seeds_t2", "种子·T2", "種子·T2"},
      {false, "breachstone", "裂隙石", "裂隙石"},
      {false, "memorystrands", "记忆丝线", "記憶絲線"},
      {false, "drones", "哨兵", "哨兵"},
      {false, "incubators", "孕育石", "育孵石"},
      {false, "deliriumsplinters", "谵妄裂片", "譫妄裂片"},
      // The set's abbreviations.
      {false, "expl", "显式词缀", "顯式詞綴"},
      {false, "fractbases", "分裂底子", "分裂底子"},
      {false, "synthimplicit", "忆境固定词缀", "憶境固定詞綴"},
      {false, "enchhelm", "附魔头盔", "附魔頭盔"},
      // Where the vocabulary has the whole token, its label stands.
      {false, "4l", "四连", "四連"},
      {false, "abyssjewels", "深渊珠宝", "深淵珠寶"},
      // Modifiers in Chinese order.
      {false, "campaignonlycurrency", "仅限剧情的通货", "僅限劇情的通貨"},
      {false, "shaperonly", "仅限塑界者", "僅限塑界者"},
      {false, "allexceptdivine", "全部神圣石除外", "全部神聖石除外"},
      // The second game's own families.
      {true, "precursortablets", "先驱石板", "先驅石板"},
      {true, "soulcores", "灵魂核心", "靈魂核心"},
      {true, "omens_t1", "预兆·T1", "預兆·T1"},
      {true, "uncutgems", "未切割宝石", "未切割寶石"},
      {true, "quarterstaves", "节杖", "四分杖"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(composers().of[c.poe2][0].token(c.token), c.cn) << c.token;
    EXPECT_EQ(composers().of[c.poe2][1].token(c.token), c.tw) << c.token;
  }
}

// Section titles of other authors' files, word by word.
TEST(ShippedGlossary, ComposesTitlesOfOtherFiles) {
  struct Case {
    const char* title;
    const char* cn;
    const char* tw;
  } cases[] = {
      {"Influenced Items - Shaper, Elder", "势力物品 - 塑界者、裂界者", "勢力物品 - 塑界者、尊師"},
      {"Legion Splinters and Emblems", "军团裂片与徽章", "軍團裂片與徽章"},
      {"Campaign Only Currency", "仅限剧情的通货", "僅限劇情的通貨"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(composers().of[0][0].section(c.title), c.cn) << c.title;
    EXPECT_EQ(composers().of[0][1].section(c.title), c.tw) << c.title;
  }
}

}  // namespace
}  // namespace ls
