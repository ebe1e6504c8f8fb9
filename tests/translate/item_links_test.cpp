/*
 * Feeds small HTML pages to extractBaseTypes and checks the table it returns, from the page name
 * in a link's href to the name shown for it. The category selects which link classes count and in
 * which order they are searched; the language changes the result only for map-like categories in
 * these cases. Most results pass through sorted, so that they can be compared as whole tables.
 */
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

#include "translate/item_links.h"

namespace ls {
namespace {

// Copies into an ordered map, so a comparison depends on the entries alone and not on how
// NameTable orders them.
std::map<std::string, std::string> sorted(const NameTable& t) { return {t.begin(), t.end()}; }

const char* const kItem = R"(<a class="whiteitem" data-hover="x" href="/us/Onyx_Amulet">Onyx Amulet</a>)";
// Covers three details at once: a trailing slash on the target, an image inside the link, and
// spaces around the text. The expected entry is still Chaos_Orb with "Chaos Orb".
const char* const kCurrency =
    R"(<a class="item_currency" href="/us/Chaos_Orb/" data-x="1"><img src="c.png" alt="">  Chaos Orb </a>)";
// The target has no directory at all, so the whole href is the page name.
const char* const kCard = R"(<a class="item divination" href="The_Doctor">The Doctor</a>)";
const char* const kGem = R"(<a class="gem_green" href="/cn/Arc">电弧</a>)";
const char* const kMap = R"(<a class="itemclass_map" href="/us/Strand_Map">Strand</a>)";

// All five links sit on one page, so each category must also leave out the links that are not its
// own. The search order stays invisible here because no two links share a page name.
TEST(ExtractBaseTypes, EachCategoryUsesItsPatterns) {
  const std::string page = std::string(kItem) + kCurrency + kCard + kGem + kMap;
  struct Case {
    const char* category;
    std::map<std::string, std::string> want;
  } cases[] = {
      {"Amulets", {{"Onyx_Amulet", "Onyx Amulet"}, {"Strand_Map", "Strand"}}},
      {"Stackable_Currency", {{"Chaos_Orb", "Chaos Orb"}}},
      {"Divination_Cards", {{"The_Doctor", "The Doctor"}}},
      {"Skill_Gems", {{"Arc", "电弧"}}},
      {"Support_Gems", {{"Arc", "电弧"}}},
      // Currency pattern first, then item links.
      {"Omen", {{"Chaos_Orb", "Chaos Orb"}, {"Onyx_Amulet", "Onyx Amulet"}, {"Strand_Map", "Strand"}}},
      // Item links first, then currency.
      {"Scarab", {{"Onyx_Amulet", "Onyx Amulet"}, {"Strand_Map", "Strand"}, {"Chaos_Orb", "Chaos Orb"}}},
  };
  // The language passed is "cn" while most links point below /us/: the prefix in a target does not
  // filter links.
  for (const auto& c : cases) EXPECT_EQ(sorted(extractBaseTypes(page, c.category, "cn")), c.want) << c.category;
}

// The site writes data-hover, class and href in either order, with relative
// targets: both pages give the same names.
TEST(ExtractBaseTypes, AttributesInAnyOrder) {
  struct Case {
    const char* category;
    std::map<std::string, std::string> want;
  } cases[] = {
      {"Amulets", {{"Onyx_Amulet", "Onyx Amulet"}, {"Coral_Amulet", "Coral Amulet"}}},
      {"Divination_Cards", {{"The_Doctor", "The Doctor"}}},
      {"Skill_Gems", {{"Cleave", "Cleave"}}},
      {"Stackable_Currency", {{"Chaos_Orb", "Chaos Orb"}}},
  };
  // Both fixtures are held to the same expected tables, so a pattern that relies on one attribute
  // order fails on one of them.
  for (const char* name : {"links_href_last.html", "links_href_first.html"}) {
    const std::string page = test::readOrFail(std::string(LS_SOURCE_DIR) + "/tests/translate/fixtures/" + name);
    for (const auto& c : cases) EXPECT_EQ(sorted(extractBaseTypes(page, c.category, "us")), c.want) << name << " " << c.category;
  }
}

// Only the attribute itself names the target or the class.
TEST(ExtractBaseTypes, LookalikeAttributesAreNotTheTargetOrClass) {
  // The first link must give Right and not the data-href target before it. The second has the
  // wanted class only in data-class, and the third has no href, so neither adds an entry.
  const std::string page = R"(<a data-href="/us/Wrong" class="whiteitem" href="/us/Right">Right</a>)"
                           R"(<a data-class="whiteitem" class="other" href="/us/Other">Other</a>)"
                           R"(<a class="whiteitem" data-href="/us/Nowhere">No Target</a>)";
  EXPECT_EQ(sorted(extractBaseTypes(page, "Rings", "us")), (std::map<std::string, std::string>{{"Right", "Right"}}));
}

// Reading stops at the cap: a page of a million links costs no more than
// one at the cap, and says it had more.
TEST(ExtractBaseTypes, LinksPastTheCapAreNotRead) {
  // Names repeat after 100 links, so the table stays small while the link count grows. This shows
  // that the cap counts links read, not distinct names.
  auto page = [](int links) {
    std::string html;
    for (int i = 0; i < links; ++i) {
      html += "<a class=\"whiteitem\" href=\"/us/I" + std::to_string(i % 100) + "\">I</a>";
    }
    return html;
  };
  for (int links : {kMaxItemLinksPerPage, kMaxItemLinksPerPage + 1, 1000000}) {
    // Starts as the opposite of the expected answer, so the function has to write the flag in both
    // cases. Exactly at the cap the answer is false; one link more makes it true.
    bool tooMany = !(links > kMaxItemLinksPerPage);
    const NameTable t = extractBaseTypes(page(links), "Amulets", "us", &tooMany);
    EXPECT_EQ(tooMany, links > kMaxItemLinksPerPage) << links;
    // The first 100 links already hold every name, so stopping at the cap loses none of them.
    EXPECT_EQ(t.size(), 100u) << links;
  }
}

// An entry already in the table is not overwritten by a later link. The search order of the
// patterns therefore decides before the position on the page: for "Scarab" the currency link loses
// although it comes first.
TEST(ExtractBaseTypes, FirstLinkOfAPageNameWinsAcrossPatterns) {
  const std::string page =
      R"(<a class="item_currency" href="/us/Gilded_Scarab">Gilded Scarab</a>)"
      R"(<a class="whiteitem" href="/us/Gilded_Scarab">Second Text</a>)"
      R"(<a class="whiteitem" href="/us/Gilded_Scarab">Third Text</a>)";
  // Item links are searched first for "Scarab", so the item link's text wins.
  EXPECT_EQ(sorted(extractBaseTypes(page, "Scarab", "us")),
            (std::map<std::string, std::string>{{"Gilded_Scarab", "Second Text"}}));
  // "Amulets" has only item links; the first of the two wins.
  EXPECT_EQ(sorted(extractBaseTypes(page, "Amulets", "us")),
            (std::map<std::string, std::string>{{"Gilded_Scarab", "Second Text"}}));
}

// For "Maps" and "Waystones" in "us" the text of the link is ignored: /us/Strand_Map/ loses its
// trailing slash, gives the key Strand_Map, and its underscore becomes a space. Another language
// or category keeps the shown text.
TEST(ExtractBaseTypes, MapLikeEnglishNamesComeFromThePageName) {
  const std::string page = R"(<a class="itemclass_map" href="/us/Strand_Map/">Shown Otherwise</a>)";
  for (const char* category : {"Maps", "Waystones"}) {
    EXPECT_EQ(extractBaseTypes(page, category, "us").at("Strand_Map"), "Strand Map");
    EXPECT_EQ(extractBaseTypes(page, category, "cn").at("Strand_Map"), "Shown Otherwise");
  }
  EXPECT_EQ(extractBaseTypes(page, "Amulets", "us").at("Strand_Map"), "Shown Otherwise");
}

// The key is the last path segment once trailing slashes are gone, so "///" leaves an empty key,
// and that entry is kept. Entities such as &#39; stay as written in both key and text; callers
// that need plain characters must decode them.
TEST(ExtractBaseTypes, TextIsTrimmedButReferencesStayEncoded) {
  const std::string page = R"(<a class="whiteitem" href="x/y/Thief&#39;s_Torment">  Thief&#39;s Torment	</a>)"
                           R"(<a class="whiteitem" href="///">Only Slashes</a>)"
                           R"(<a class="other" href="/us/Nope">Nope</a>)";
  EXPECT_EQ(sorted(extractBaseTypes(page, "Rings", "us")),
            (std::map<std::string, std::string>{{"Thief&#39;s_Torment", "Thief&#39;s Torment"}, {"", "Only Slashes"}}));
}

}  // namespace
}  // namespace ls
