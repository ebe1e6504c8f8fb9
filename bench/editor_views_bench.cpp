// The editor page's read-only views on the largest real filter (POE1
// "custom-sounds-3-STRICT": 879 rules, like every first-game file, and the
// most bytes), called as the page calls them: through App, lock included.
// Target: every query under 1 ms.
//
// The editor state holds the shipped tag translations and an item-name
// mapping that knows every base type and class of the file, so each chip and
// style view pays for a translation.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "common/files.h"
#include "common/page_record.h"
#include "editor/category_changes.h"
#include "editor/category_records.h"
#include "editor/category_tables.h"
#include "editor/state.h"
#include "editor/style_view.h"
#include "editor/tier_list.h"
#include "filter/parser.h"
#include "translate/shipped_annotations.h"
#include "bench_support.h"

namespace {

using namespace ls;

TagMap shippedTags() {
  TagMap tags;
  const auto j = nlohmann::json::parse(shippedAnnotationText(false, false));
  for (const auto& [k, v] : j.at("tags").items()) tags.emplace(k, v.get<std::string>());
  return tags;
}

// Every base type and class name of the document, "translated".
NameTable fullMapping(const BlockList& blocks) {
  NameTable m;
  blocks.forEach([&](size_t, const FilterBlock& b) {
    if (!b.isRule()) return;
    for (const char* key : {"BaseType", "Class"}) {
      auto it = b.RuleData->Conditions.find(key);
      if (it == b.RuleData->Conditions.end()) continue;
      for (std::string_view v : it->second.Values()) m.emplace(unquote(v), "译名·" + unquote(v));
    }
  });
  return m;
}

// One backend object with the filter loaded, shared by all benchmarks.
struct Loaded {
  bench::BenchDir workDir;
  std::unique_ptr<App> app;

  Loaded() {
    app = std::make_unique<App>(AppPlatform{});
    app->startup(workDir.path(), workDir.path());
    auto text = readFile(std::string(LS_REALDATA_DIR) + "/poe1/custom-sounds-3-STRICT.filter");
    if (!text) throw std::runtime_error("real filter missing");
    auto st = std::make_shared<astEditorState>();
    st->tagsMap = shippedTags();
    st->Blocks = BlockList(parseFilterText(std::move(*text), st->tagsMap));
    st->originalBlks = st->Blocks;
    st->mapping = fullMapping(st->Blocks);
    app->editor().access().loaded() = st;
  }
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

App& app() { return *loaded().app; }

void BM_EditorGetCategories(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(app().editor().run(&EditorSession::EditorGetCategories));
}
BENCHMARK(BM_EditorGetCategories)->Unit(benchmark::kMicrosecond);

void BM_EditorGetCategoryTree(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(app().editor().run(&EditorSession::EditorGetCategoryTree));
}
BENCHMARK(BM_EditorGetCategoryTree)->Unit(benchmark::kMicrosecond);

// Reading the configuration for the game's table, alone: part of every query.
void BM_EditorActiveCategories(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(app().editor().run(&EditorSession::getActiveCategories));
}
BENCHMARK(BM_EditorActiveCategories)->Unit(benchmark::kMicrosecond);

struct RulesQuery {
  const char* label;
  const char* first;
  const char* tierOp;
  int tier;
  const char* ilvlOp;
  int ilvl;
};
const RulesQuery kRulesQueries[] = {
    {"category", "珠宝", "", 0, "", 0},
    {"category_tier_ilvl", "练级", ">=", 2, "<", 75},
    {"every_rule", "", "", 0, "", 0},            // the largest answer: 835 rows
    {"search_joined_text", "/T", "", 0, "", 0},  // misses the three tags, then builds the joined text
    {"search_no_hit", "nothing like this", "", 0, "", 0},
};

void BM_EditorGetRules(benchmark::State& state) {
  const RulesQuery& q = kRulesQueries[state.range(0)];
  state.SetLabel(q.label);
  size_t rows = 0;
  for (auto _ : state) {
    auto r = app().editor().run(&EditorSession::EditorGetRules, q.first, q.tierOp, q.tier, q.ilvlOp, q.ilvl);
    rows = r ? r->size() : 0;
    benchmark::DoNotOptimize(r);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_EditorGetRules)->DenseRange(0, std::size(kRulesQueries) - 1)->Unit(benchmark::kMicrosecond);

// The largest answer as the page receives it: the call with its JSON text.
void BM_PageCallEditorGetRulesEveryRule(benchmark::State& state) {
  const BoundMethod* m = appDispatcher().find("EditorGetRules");
  const nlohmann::json args = {"", "", 0, "", 0};
  for (auto _ : state) benchmark::DoNotOptimize(m->invoke(app(), args));
}
BENCHMARK(BM_PageCallEditorGetRulesEveryRule)->Unit(benchmark::kMicrosecond);

// The same call as the server answers it: the request body decoded, the
// reply wrapped as {"result": …}.
void BM_DispatchEditorGetRulesEveryRule(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    CallOutcome out = appDispatcher().call(app(), "EditorGetRules", R"(["","",0,"",0])");
    bytes = out.body.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DispatchEditorGetRulesEveryRule)->Unit(benchmark::kMicrosecond);

// The JSON text alone of an answer already built, into a buffer that keeps
// its size as the binding table's length hint does.
template <class T>
void encodeLoop(benchmark::State& state, const T& answer) {
  size_t bytes = 0;
  std::string text;
  for (auto _ : state) {
    text.clear();
    page::encode(text, answer);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_EncodeEveryRule(benchmark::State& state) { encodeLoop(state, app().editor().run(&EditorSession::EditorGetRules, "", "", 0, "", 0)); }
BENCHMARK(BM_EncodeEveryRule)->Unit(benchmark::kMicrosecond);

// The tier list with the longest text: every box carries its lead rule's style.
void BM_EncodeLargestTierList(benchmark::State& state) {
  std::optional<std::vector<TierListTier>> largest;
  size_t most = 0;
  for (const catDef& c : categoryTable("POE1")) {
    auto tiers = app().editor().run(&EditorSession::EditorGetTierList, c.Name);
    if (const size_t n = page::toJson(tiers).size(); n > most) {
      most = n;
      largest = std::move(tiers);
    }
  }
  encodeLoop(state, largest);
}
BENCHMARK(BM_EncodeLargestTierList)->Unit(benchmark::kMicrosecond);

// The rule with the most lines, clean (its lines as read) and edited
// (regenerated).
int longestRule() {
  int best = 0;
  size_t most = 0;
  app().editor().access().require().Blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (b.isRule() && b.RuleData->OriginalLines.joined().size() > most) {
      most = b.RuleData->OriginalLines.joined().size();
      best = static_cast<int>(i);
    }
  });
  return best;
}

void BM_EditorGetRuleContent(benchmark::State& state) {
  const int index = longestRule();
  const bool dirty = state.range(0) == 1;
  state.SetLabel(dirty ? "edited" : "as_read");
  std::shared_ptr<astEditorState> saved = app().editor().access().loaded();
  if (dirty) {
    auto copy = std::make_shared<astEditorState>(*saved);
    copy->editRule(index, [](RuleNode&) {});
    app().editor().access().loaded() = copy;
  }
  for (auto _ : state) benchmark::DoNotOptimize(app().editor().run(&EditorSession::EditorGetRuleContent, index));
  app().editor().access().loaded() = saved;
}
BENCHMARK(BM_EditorGetRuleContent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A fifth of the rules switched to another state.
void BM_EditorGetChanges(benchmark::State& state) {
  std::shared_ptr<astEditorState> saved = app().editor().access().loaded();
  auto edited = std::make_shared<astEditorState>(*saved);
  size_t k = 0;
  saved->Blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (b.isRule() && k++ % 5 == 0) {
      edited->editRule(static_cast<int>(i), [](RuleNode& n) { n.State = n.State == "hide" ? "show" : "hide"; });
    }
  });
  app().editor().access().loaded() = edited;
  size_t rows = 0;
  for (auto _ : state) {
    auto r = app().editor().run(&EditorSession::EditorGetChanges);
    rows = r ? r->size() : 0;
    benchmark::DoNotOptimize(r);
  }
  state.counters["rows"] = static_cast<double>(rows);
  app().editor().access().loaded() = saved;
}
BENCHMARK(BM_EditorGetChanges)->Unit(benchmark::kMicrosecond);

// One run per category of the first game's table, labelled by its path.
void BM_EditorGetTierList(benchmark::State& state) {
  const catDef& c = categoryTable("POE1").at(static_cast<size_t>(state.range(0)));
  state.SetLabel(c.Path);
  size_t tiers = 0, chips = 0;
  for (auto _ : state) {
    auto r = app().editor().run(&EditorSession::EditorGetTierList, c.Name);
    tiers = r ? r->size() : 0;
    chips = 0;
    if (r) {
      for (const auto& t : *r) chips += t.Items.size();
    }
    benchmark::DoNotOptimize(r);
  }
  state.counters["tiers"] = static_cast<double>(tiers);
  state.counters["chips"] = static_cast<double>(chips);
}
BENCHMARK(BM_EditorGetTierList)->DenseRange(0, 27)->Unit(benchmark::kMicrosecond);

}  // namespace
