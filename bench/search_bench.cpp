// The rule searches on the largest real filter (POE1 "custom-sounds-3-STRICT":
// 879 rules, the most bytes), called through App as the page and the
// clipboard lookup call them, lock included. Target: each search under 2 ms.
//
// The mappings are as large as a real scraped one: every base type and class
// of the file translated in both scripts, padded with other names to 15,000
// entries each, since the item search scans the whole chosen mapping.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "common/files.h"
#include "editor/category_records.h"
#include "editor/search.h"
#include "editor/search_records.h"
#include "editor/state.h"
#include "editor/style_view.h"
#include "filter/parser.h"
#include "translate/shipped_annotations.h"
#include "bench_support.h"

namespace {

using namespace ls;

constexpr size_t kMappingSize = 15000;
constexpr char32_t kSimplified = 0x4E00, kTraditional = 0x5E00;

TagMap shippedTags(bool traditional) {
  TagMap tags;
  const auto j = nlohmann::json::parse(shippedAnnotationText(false, traditional));
  for (const auto& [k, v] : j.at("tags").items()) tags.emplace(k, v.get<std::string>());
  return tags;
}

// A Chinese-looking name for an English one, different per script: real
// translations are CJK text, which has no case to fold.
std::string chineseFor(std::string_view english, char32_t base) {
  std::string out;
  for (unsigned char c : english) {
    const char32_t cp = base + c;
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

NameTable mappingOf(const BlockList& blocks, char32_t script) {
  NameTable m;
  blocks.forEach([&](size_t, const FilterBlock& b) {
    if (!b.isRule()) return;
    for (const char* key : {"BaseType", "Class"}) {
      auto it = b.RuleData->Conditions.find(key);
      if (it == b.RuleData->Conditions.end()) continue;
      for (std::string_view v : it->second.Values()) m.emplace(unquote(v), chineseFor(unquote(v), script));
    }
  });
  for (size_t i = 0; m.size() < kMappingSize; ++i) {
    const std::string name = "Other Item " + std::to_string(i);
    m.emplace(name, chineseFor(name, script));
  }
  return m;
}

struct Loaded {
  bench::BenchDir workDir;
  std::unique_ptr<App> app;

  Loaded() {
    app = std::make_unique<App>(AppPlatform{});
    app->startup(workDir.path(), workDir.path());
    auto text = readFile(std::string(LS_REALDATA_DIR) + "/poe1/custom-sounds-3-STRICT.filter");
    if (!text) throw std::runtime_error("real filter missing");
    auto st = std::make_shared<astEditorState>();
    st->tagsMap = shippedTags(false);
    st->altTagsMap = shippedTags(true);
    st->Blocks = BlockList(parseFilterText(std::move(*text), st->tagsMap));
    st->originalBlks = st->Blocks;
    st->mapping = mappingOf(st->Blocks, kSimplified);
    st->altMapping = mappingOf(st->Blocks, kTraditional);
    app->editor().access().loaded() = st;
  }
};

App& app() {
  static Loaded l;
  return *l.app;
}

const std::string kQueries[] = {
    "Divine Orb",                                // an English base type
    chineseFor("Silk Gloves", kSimplified),     // the chosen script
    chineseFor("Silk Gloves", kTraditional),    // the other script: every earlier test fails first
    "no such text anywhere",                    // nothing matches: every test of every rule
};

void BM_EditorSearch(benchmark::State& state) {
  const std::string& query = kQueries[state.range(0)];
  state.SetLabel(query);
  size_t rows = 0;
  for (auto _ : state) {
    auto r = app().editor().EditorSearch(query);
    rows = r ? r->size() : 0;
    benchmark::DoNotOptimize(r);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_EditorSearch)->DenseRange(0, std::size(kQueries) - 1)->Unit(benchmark::kMicrosecond);

const ClipboardItemInfo kItems[] = {
    {"Chaos Orb", "Stackable Currency", "Currency", "", "en"},
    // The reverse look-up finds the English name.
    {chineseFor("Silk Gloves", kSimplified), chineseFor("Gloves", kSimplified), "", "", "cn"},
    // Only the other script knows it.
    {chineseFor("Silk Gloves", kTraditional), chineseFor("Gloves", kTraditional), "", "", "tw"},
    {"", "Gloves", "Rare", "", "en"},                  // class only
    {"Nothing Like It", "Nothing", "Rare", "", "en"},  // no rule
};

void BM_EditorSearchItem(benchmark::State& state) {
  const ClipboardItemInfo& item = kItems[state.range(0)];
  state.SetLabel(item.BaseType.empty() ? "class " + item.ItemClass : item.BaseType);
  size_t rows = 0;
  for (auto _ : state) {
    auto r = app().editor().EditorSearchItem(item);
    rows = r ? r->size() : 0;
    benchmark::DoNotOptimize(r);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_EditorSearchItem)->DenseRange(0, std::size(kItems) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The first search after a load, which prepares every rule's names.
void BM_FirstSearchAfterLoad(benchmark::State& state) {
  const astEditorState& s = app().editor().access().require();
  const SearchTables tables{s.mapping, s.altMapping, s.altTagsMap};
  for (auto _ : state) benchmark::DoNotOptimize(searchRules(s.Blocks, kQueries[3], tables));
}
BENCHMARK(BM_FirstSearchAfterLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
