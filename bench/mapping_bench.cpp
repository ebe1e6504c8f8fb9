// The mapping manager page as it reaches the backend: one page of 200 rows
// of a 20,000-entry category, and one page of a search's hits, through the
// dispatcher with the request decoded and the reply encoded. Each prints its
// target as a counter (target_ms): the page must answer within 100 ms.
// Argument 0 answers from the manager's last reading of the files, as while
// the player scrolls; 1 first changes the database file, as after a scrape,
// so the call reads and merges it anew.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "common/files.h"
#include "bench_support.h"

namespace {

using namespace ls;

constexpr int kEntries = 20'000;

struct Mapped {
  bench::BenchDir dir;
  App app{AppPlatform{}};
  std::string dbPath;
  Mapped() {
    nlohmann::json items = nlohmann::json::object();
    for (int i = 0; i < kEntries; ++i) {
      std::string n = std::to_string(i);
      items["Generated Base " + std::string(5 - n.size(), '0') + n] = "生成物品" + n;
    }
    const nlohmann::json db = {{"meta", {{"total", kEntries}}}, {"categories", {{"Rings", {{"items", items}}}}}};
    std::filesystem::create_directories(dir.path() + "/mappings/poe1/cn");
    dbPath = dir.path() + "/mappings/poe1/cn/mapping_db.json";
    if (!writeFileAtomic(dbPath, db.dump(2)).ok()) throw std::runtime_error("cannot write the database");
    app.startup(dir.path(), dir.path());
  }
};

Mapped& mapped() {
  static Mapped m;
  return m;
}

void pageLoop(benchmark::State& state, const char* op, const std::string& args) {
  Mapped& m = mapped();
  const bool changed = state.range(0) == 1;
  state.SetLabel(changed ? "database_changed" : "files_unchanged");
  size_t bytes = 0;
  for (auto _ : state) {
    if (changed) {
      state.PauseTiming();
      // A later time is enough to tell a changed file; the content stays.
      const auto path = pathFromUtf8(m.dbPath);
      std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
      state.ResumeTiming();
    }
    CallOutcome out = appDispatcher().call(m.app, op, args);
    if (out.body.find("\"items\"") == std::string::npos) state.SkipWithError(out.body.c_str());
    bytes = out.body.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["target_ms"] = 100;
}

// The middle of the category, as after a scroll.
void BM_MappingCategoryPage(benchmark::State& state) {
  pageLoop(state, "GetMappingItems", R"(["Rings",10000,200])");
}
BENCHMARK(BM_MappingCategoryPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A query every entry holds, so the search runs through all of them and pages 20,000 hits.
void BM_MappingSearchPage(benchmark::State& state) {
  pageLoop(state, "SearchMapping", R"(["generated base",0,200])");
}
BENCHMARK(BM_MappingSearchPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
