// Price sort preview of the largest category (uniques) on the largest real
// filter (POE1 "0-SOFT"), through the App method the page calls, with the
// price lists already in the cache as within ten minutes of a fetch. Target:
// under 10 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "app/app.h"
#include "common/files.h"
#include "price/price_cache.h"
#include "price/price_tables.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
const char kFile[] = "Quellmark's filter - 0-SOFT.filter";

void BM_PricePreviewUniques(benchmark::State& state) {
  const ls::bench::BenchDir dir;
  dir.addRealFilter(kFile);
  {
    ls::App app(ls::AppPlatform{});
    app.startup(dir.path(), dir.path());
    app.editor().EditorLoadFilter("0-SOFT");

    // Every quoted value of the filter is priced, as the real lists would
    // price every unique base type, and more: the six lists hold thousands.
    const std::set<std::string> names = ls::bench::quotedNames(*ls::readFile(dir.path() + "/output/poe1/" + kFile));
    std::vector<ls::PriceItem> rows;
    int n = 0;
    for (const std::string& name : names) rows.push_back({name, "", static_cast<double>(n++ % 300), 0});
    for (int i = 0; i < 3000; ++i) rows.push_back({"Unpriced Base " + std::to_string(i), "", 1, 0});
    const auto* uniques = ls::findPriceCategory(1, "uniques");
    for (size_t i = 0; i < uniques->lists.size(); ++i) {
      app.prices().cache()->set(ls::priceCache::listKey(1, "Standard", uniques->lists[i].type),
                                i == 0 ? rows : std::vector<ls::PriceItem>{{"Filler", "", 1, 0}});
    }
    const std::vector<ls::TierThreshold> t = {{1, 100}, {2, 20}, {3, 5}, {4, 1}, {5, 0}};
    size_t moves = 0;
    for (auto _ : state) {
      auto p = app.prices().PriceGetPreview("传奇", "Standard", t);
      moves = p.Moves.size();
      benchmark::DoNotOptimize(p);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["moves"] = static_cast<double>(moves);
  }
}
BENCHMARK(BM_PricePreviewUniques)->Unit(benchmark::kMillisecond);

}  // namespace
