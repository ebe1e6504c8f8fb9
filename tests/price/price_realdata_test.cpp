// Price sorting on every real filter of both games: each price-sortable
// category is previewed against a price list that prices every base type of
// the category, and the preview must equal a computation made here straight
// from the file text; applying every category and undoing it all must give
// back the file byte for byte.
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "editor/category_records.h"
#include "price/price_records.h"
#include "price/price_tables.h"
#include "price_fixture.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

struct TextRule {
  std::string type, tier;
  bool continues = false;
  std::vector<std::string> values;  // BaseType values without quotes
};

// The rules of a filter text as the set writes them: a Show/Hide line (maybe
// commented out) with "$type->… $tier->…", its body up to the next blank line.
std::vector<TextRule> textRules(const std::string& text) {
  static const std::regex header(R"(^\s*#?\s*(Show|Hide)\b.*\$type->(\S+) \$tier->(\S+))");
  static const std::regex baseType(R"(^\s*#?\s*BaseType\b(.*)$)");
  static const std::regex quoted("\"([^\"]*)\"");
  std::vector<TextRule> rules;
  std::istringstream in(text);
  std::string line;
  bool inRule = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch m;
    if (std::regex_search(line, m, header)) {
      rules.push_back({m[2], m[3], false, {}});
      inRule = true;
    } else if (line.find_first_not_of(" \t") == std::string::npos) {
      inRule = false;
    } else if (inRule) {
      if (line.find("Continue") != std::string::npos) rules.back().continues = true;
      if (std::regex_search(line, m, baseType)) {
        const std::string rest = m[1];
        for (std::sregex_iterator it(rest.begin(), rest.end(), quoted), end; it != end; ++it) {
          rules.back().values.push_back((*it)[1]);
        }
      }
    }
  }
  return rules;
}

bool under(const std::string& type, const std::string& path, bool exact) {
  return type == path || (!exact && type.rfind(path + "->", 0) == 0);
}

std::optional<int> tierOf(const std::string& tier) {
  for (size_t i = 0; i + 1 < tier.size(); ++i) {
    if (tier[i] == 't' && (i == 0 || tier[i - 1] == '_') && std::isdigit(static_cast<unsigned char>(tier[i + 1]))) {
      return std::atoi(tier.c_str() + i + 1);
    }
  }
  if (tier.size() == 1 && std::string("sabcde").find(tier) != std::string::npos) {
    return static_cast<int>(std::string("sabcde").find(tier)) + 1;
  }
  return std::nullopt;
}

// A spread of prices that reaches every default threshold.
double priceOf(const std::string& name) {
  unsigned sum = 0;
  for (unsigned char c : name) sum = sum * 31 + c;
  static const double values[] = {250, 40, 12, 4, 1.2, 0.6, 0.1};
  return values[sum % 7];
}

struct Expected {
  std::vector<std::tuple<std::string, std::optional<int>, int>> moves;
  int kept = 0, notFound = 0;
};

Expected expectedPreview(const std::vector<TextRule>& rules, const CategoryInfo& cat, std::vector<TierThreshold> t,
                         const std::set<std::string>& priced) {
  std::stable_sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.MinChaos > b.MinChaos; });
  std::set<int> tiersWithRule;
  for (const TextRule& r : rules) {
    if (!r.continues && under(r.type, cat.Path, cat.Exact) && tierOf(r.tier)) tiersWithRule.insert(*tierOf(r.tier));
  }
  Expected e;
  for (const TextRule& r : rules) {
    if (r.continues || !under(r.type, cat.Path, cat.Exact)) continue;
    for (const std::string& v : r.values) {
      if (!priced.count(v)) {
        ++e.notFound;
        continue;
      }
      const double p = priceOf(v);
      auto target = std::find_if(t.begin(), t.end(), [&](const TierThreshold& x) { return x.MinChaos <= p; });
      if (target == t.end() || tierOf(r.tier) == target->TierNum || !tiersWithRule.count(target->TierNum)) {
        ++e.kept;
      } else {
        e.moves.emplace_back(v, tierOf(r.tier), target->TierNum);
      }
    }
  }
  return e;
}

struct RealPrices : test::PriceTest, ::testing::WithParamInterface<const char*> {};

TEST_P(RealPrices, EveryFilterEverySortableCategory) {
  const std::string game = GetParam();
  const int gameNum = game == "poe2" ? 2 : 1;
  useGame(gameNum == 2 ? "POE2" : "POE1");
  std::map<std::string, std::string> files;  // file name -> text
  for (const auto& entry : fs::directory_iterator(test::realdataDir() + "/" + game)) {
    const std::string name = entry.path().filename().string();
    files[name] = test::readOrFail(entry.path().string());
    work.write("output/" + game + "/" + name, files[name]);
  }
  // Every base type of every table category, over all files, gets a price.
  std::set<std::string> priced;
  for (const PriceCategory& c : priceCategories(gameNum)) {
    std::set<std::string> names;
    for (const auto& [name, text] : files) {
      for (const TextRule& r : textRules(text)) {
        if (under(r.type, c.path, false)) names.insert(r.values.begin(), r.values.end());
      }
    }
    for (size_t i = 0; i < c.lists.size(); ++i) {
      std::vector<test::FakePriceService::Price> rows;
      const bool items = c.lists[i].kind == "item";
      rows.push_back({"Filler " + c.lists[i].type, 1, items ? "Filler Base" : ""});
      if (i == 0) {
        for (const std::string& n : names) rows.push_back({items ? "Unique " + n : n, priceOf(n), items ? n : ""});
      }
      service.setPrices(gameNum, "Standard", c.lists[i].type, rows);
    }
    priced.insert(names.begin(), names.end());
  }

  for (const auto& [fileName, text] : files) {
    SCOPED_TRACE(fileName);
    const std::string level = fileName.substr(fileName.rfind(" - ") == std::string::npos ? 0 : fileName.rfind(" - ") + 3);
    const std::string load = fileName.find("custom-sounds") == 0 ? fileName.substr(0, fileName.size() - 7) : level.substr(0, level.size() - 7);
    app.EditorLoadFilter(load);
    const std::vector<TextRule> rules = textRules(text);
    std::set<std::string> sortedPaths;
    int categoriesWithMoves = 0;
    std::vector<std::pair<std::string, std::vector<TierThreshold>>> sortable;
    const auto categories = app.EditorGetCategories();
    ASSERT_TRUE(categories);
    for (const CategoryInfo& cat : *categories) {
      if (!app.PriceIsSortable(cat.Name)) continue;
      SCOPED_TRACE(cat.Name + " " + cat.Path);
      sortedPaths.insert(cat.Path);
      const std::vector<TierThreshold> t = *app.PriceGetDefaults(cat.Name);
      const PriceSortPreview p = app.PriceGetPreview(cat.Name, "Standard", gameNum, t);
      const Expected e = expectedPreview(rules, cat, t, priced);
      std::vector<std::tuple<std::string, std::optional<int>, int>> got;
      for (const auto& m : p.Moves) got.emplace_back(m.ItemName, m.FromTierNum, m.ToTierNum);
      EXPECT_EQ(got, e.moves);
      EXPECT_EQ(p.Kept, e.kept);
      EXPECT_EQ(p.NotFound, e.notFound);
      EXPECT_EQ(p.NotFound, 0) << "a base type of the category went unpriced";
      if (!p.Moves.empty()) ++categoriesWithMoves;
      sortable.emplace_back(cat.Name, t);
    }
    if (fileName.find("3-STRICT") != std::string::npos) {
      // Every category the tables know is in the filter and has something to move.
      EXPECT_EQ(sortedPaths.size(), priceCategories(gameNum).size());
      EXPECT_EQ(categoriesWithMoves, static_cast<int>(priceCategories(gameNum).size()));
    }

    // Apply every category, then undo it all: the saved file is the original.
    int undo = 0;
    for (const auto& [name, t] : sortable) {
      const int moved = app.PriceApplySort(name, "Standard", gameNum, t);
      if (moved > 0) undo += moved + 1;
      EXPECT_TRUE(app.PriceGetPreview(name, "Standard", gameNum, t).Moves.empty()) << name;
    }
    for (int i = 0; i < undo; ++i) app.EditorUndo();
    EXPECT_THROW(app.EditorUndo(), UserError);
    app.EditorSave();
    EXPECT_TRUE(test::readOrFail(work.file("output/" + game + "/" + fileName)) == text) << "not restored byte for byte";
  }
}

INSTANTIATE_TEST_SUITE_P(BothGames, RealPrices, ::testing::Values("poe1", "poe2"));

}  // namespace
}  // namespace ls
