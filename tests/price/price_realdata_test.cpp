// Price sorting on every real filter of both games: each price-sortable
// category is previewed against a price list that prices every base type of
// the category, and the preview must equal a computation made here straight
// from the file text. Applying every category must change the file only by
// those moves, as a reading of the saved text shows: no rule matches an item
// it did not match before, no rule emptied of its base types is left on, and
// every target rule is on. Each category's sort is one undo and one redo.
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "editor/category_records.h"
#include "filter/writer.h"
#include "price/price_records.h"
#include "price/price_tables.h"
#include "price_fixture.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

struct TextRule {
  std::string type, tier;
  bool continues = false;
  bool commented = false;  // the header is commented out
  bool hasBaseType = false;
  std::vector<std::string> values;  // BaseType values without quotes
  std::vector<std::string> other;   // every other body line but styles, without "#" and indentation
};

std::string bareLine(const std::string& line) {
  const size_t start = line.find_first_not_of("#\t ");
  return start == std::string::npos ? "" : line.substr(start);
}

// The writer spells a regenerated rule's styles its own way ("0 0 0" gains
// its alpha); what a rule matches is in its other lines.
bool isStyleLine(const std::string& bare) {
  for (const char* style : {"Set", "Play", "MinimapIcon", "CustomAlertSound", "DisableDropSound", "EnableDropSound"}) {
    if (bare.rfind(style, 0) == 0) return true;
  }
  return false;
}

// The rules of a filter text as the set writes them: a Show/Hide line (maybe
// commented out) with "$type->… $tier->…", its body up to the next blank line.
std::vector<TextRule> textRules(const std::string& text) {
  static const std::regex header(R"(^\s*(#?)\s*(Show|Hide)\b.*\$type->(\S+) \$tier->(\S+))");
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
      rules.push_back({m[3], m[4], false, m[1].length() > 0, false, {}, {}});
      inRule = true;
    } else if (line.find_first_not_of(" \t") == std::string::npos) {
      inRule = false;
    } else if (inRule) {
      if (line.find("Continue") != std::string::npos) rules.back().continues = true;
      if (std::regex_search(line, m, baseType)) {
        rules.back().hasBaseType = true;
        const std::string rest = m[1];
        for (std::sregex_iterator it(rest.begin(), rest.end(), quoted), end; it != end; ++it) {
          rules.back().values.push_back((*it)[1]);
        }
      } else if (!isStyleLine(bareLine(line))) {
        rules.back().other.push_back(bareLine(line));
      }
    }
  }
  return rules;
}

bool under(const std::string& type, const std::string& path, bool exact) {
  return type == path || (!exact && type.rfind(path + "->", 0) == 0);
}

std::optional<int> tierOf(const std::string& tier) {
  // The set's exception rules ("exhide", "restex", "t3stackedex") are no tier.
  if (tier.rfind("ex", 0) == 0 || (tier.size() >= 2 && tier.compare(tier.size() - 2, 2, "ex") == 0)) {
    return std::nullopt;
  }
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
  std::map<size_t, std::set<std::string>> into;  // target rule (ordinal in the text) -> names moved there
  int kept = 0, notFound = 0;
};

// The tier series of the category, each name once at its first rule; a name
// moves to the first rule of its price's tier that is not commented out.
Expected expectedPreview(const std::vector<TextRule>& rules, const CategoryInfo& cat, std::vector<TierThreshold> t,
                         const std::set<std::string>& priced) {
  std::stable_sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.MinChaos > b.MinChaos; });
  auto inSeries = [&](const TextRule& r) { return !r.continues && under(r.type, cat.Path, cat.Exact) && tierOf(r.tier); };
  std::map<int, size_t> firstOn;
  std::map<std::string, std::set<int>> holding;
  std::vector<std::pair<std::string, int>> items;  // name, tier of its first rule
  for (size_t i = 0; i < rules.size(); ++i) {
    const TextRule& r = rules[i];
    if (!inSeries(r)) continue;
    if (!r.commented) firstOn.emplace(*tierOf(r.tier), i);
    for (const std::string& v : r.values) {
      if (holding[v].empty()) items.emplace_back(v, *tierOf(r.tier));
      holding[v].insert(*tierOf(r.tier));
    }
  }
  Expected e;
  for (const auto& [v, tier] : items) {
    if (!priced.count(v)) {
      ++e.notFound;
      continue;
    }
    const double p = priceOf(v);
    auto target = std::find_if(t.begin(), t.end(), [&](const TierThreshold& x) { return x.MinChaos <= p; });
    if (target == t.end() || holding[v].count(target->TierNum) || !firstOn.count(target->TierNum)) {
      ++e.kept;
    } else {
      e.moves.emplace_back(v, tier, target->TierNum);
      e.into[firstOn[target->TierNum]].insert(v);
    }
  }
  return e;
}

// The saved text against the original, rule by rule: the same rules in the
// same order with the same other lines; a rule on now was on before; its
// names are its old ones plus the names moved into it, each once; a rule that
// had base types still has some; every target is on.
void expectOnlyTheMoves(const std::vector<TextRule>& before, const std::vector<TextRule>& after,
                        const std::map<size_t, std::set<std::string>>& into) {
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    const TextRule& b = before[i];
    const TextRule& a = after[i];
    SCOPED_TRACE(b.type + " " + b.tier + " #" + std::to_string(i));
    ASSERT_EQ(a.type + a.tier, b.type + b.tier);
    // The writer may put a regenerated rule's lines in its own order.
    std::multiset<std::string> aOther(a.other.begin(), a.other.end()), bOther(b.other.begin(), b.other.end());
    EXPECT_EQ(aOther, bOther);
    const auto moved = into.find(i);
    if (moved != into.end()) EXPECT_FALSE(a.commented) << "a target rule is off";
    if (a.commented) continue;
    EXPECT_FALSE(b.commented) << "a rule that was off is on";
    EXPECT_EQ(a.hasBaseType, b.hasBaseType || moved != into.end()) << "a rule lost its BaseType line and is still on";
    std::set<std::string> allowed(b.values.begin(), b.values.end());
    if (moved != into.end()) allowed.insert(moved->second.begin(), moved->second.end());
    // A name the set itself lists twice may stay so; none is added twice.
    std::multiset<std::string> was(b.values.begin(), b.values.end()), is(a.values.begin(), a.values.end());
    for (const std::string& v : a.values) {
      EXPECT_TRUE(allowed.count(v)) << v << " came into a rule no move chose";
      EXPECT_LE(is.count(v), std::max<size_t>(was.count(v), 1)) << v << " written twice";
    }
  }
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
    app.editor().EditorLoadFilter(load);
    const std::vector<TextRule> rules = textRules(text);
    std::set<std::string> sortedPaths;
    int categoriesWithMoves = 0;
    std::vector<std::pair<std::string, std::vector<TierThreshold>>> sortable;
    std::map<size_t, std::set<std::string>> into;
    const auto categories = app.editor().run(&EditorSession::EditorGetCategories);
    ASSERT_TRUE(categories);
    for (const CategoryInfo& cat : *categories) {
      if (!app.prices().PriceIsSortable(cat.Name)) continue;
      SCOPED_TRACE(cat.Name + " " + cat.Path);
      sortedPaths.insert(cat.Path);
      const std::vector<TierThreshold> t = *app.prices().PriceGetDefaults(cat.Name);
      const PriceSortPreview p = app.prices().PriceGetPreview(cat.Name, "Standard", t);
      const Expected e = expectedPreview(rules, cat, t, priced);
      std::vector<std::tuple<std::string, std::optional<int>, int>> got;
      for (const auto& m : p.Moves) got.emplace_back(m.ItemName, m.FromTierNum, m.ToTierNum);
      EXPECT_EQ(got, e.moves);
      EXPECT_EQ(p.Kept, e.kept);
      EXPECT_EQ(p.NotFound, e.notFound);
      EXPECT_EQ(p.NotFound, 0) << "a base type of the category went unpriced";
      if (!p.Moves.empty()) ++categoriesWithMoves;
      for (const auto& [rule, names] : e.into) into[rule].insert(names.begin(), names.end());
      sortable.emplace_back(cat.Name, t);
    }
    if (fileName.find("3-STRICT") != std::string::npos) {
      // Every category the tables know is in the filter and has something to move.
      EXPECT_EQ(sortedPaths.size(), priceCategories(gameNum).size());
      EXPECT_EQ(categoriesWithMoves, static_cast<int>(priceCategories(gameNum).size()));
    }

    // Apply every category: each does what its preview said, as one undo step.
    int steps = 0;
    for (const auto& [name, t] : sortable) {
      const size_t planned = app.prices().PriceGetPreview(name, "Standard", t).Moves.size();
      const int moved = app.prices().PriceApplySort(name, "Standard", t);
      EXPECT_EQ(moved, static_cast<int>(planned)) << name << ": the preview's count is not what apply did";
      if (moved > 0) ++steps;
      EXPECT_TRUE(app.prices().PriceGetPreview(name, "Standard", t).Moves.empty()) << name;
    }
    EXPECT_EQ(static_cast<int>(state().undoStack.size()), steps);
    app.editor().run(&EditorSession::EditorSave);
    const std::string sorted = test::readOrFail(work.file("output/" + game + "/" + fileName));
    expectOnlyTheMoves(rules, textRules(sorted), into);

    // From the original again: undo every sort, then redo them all.
    work.write("output/" + game + "/" + fileName, text);
    app.editor().EditorLoadFilter(load);
    for (const auto& [name, t] : sortable) app.prices().PriceApplySort(name, "Standard", t);
    for (int i = 0; i < steps; ++i) app.editor().run(&EditorSession::EditorUndo);
    EXPECT_THROW(app.editor().run(&EditorSession::EditorUndo), UserError);
    EXPECT_TRUE(astDocumentText(state().Blocks.toVector()) == text) << "undo did not give back the file";
    for (int i = 0; i < steps; ++i) app.editor().run(&EditorSession::EditorRedo);
    EXPECT_THROW(app.editor().run(&EditorSession::EditorRedo), UserError);
    app.editor().run(&EditorSession::EditorSave);
    EXPECT_TRUE(test::readOrFail(work.file("output/" + game + "/" + fileName)) == sorted) << "redo differs";
  }
}

INSTANTIATE_TEST_SUITE_P(BothGames, RealPrices, ::testing::Values("poe1", "poe2"));

}  // namespace
}  // namespace ls
