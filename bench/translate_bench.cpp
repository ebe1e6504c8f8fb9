// Translation of all seven standard filters of one game with a 20,000-entry
// mapping and the shipped annotations: the "translate" task body end to end
// (mapping load, annotation, output writes), and the annotation alone.
#include <filesystem>
#include <set>
#include <stdexcept>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "workspace/config.h"
#include "workspace/paths.h"
#include "common/cancel.h"
#include "common/files.h"
#include "translate/filter_annotator.h"
#include "translate/shipped_annotations.h"
#include "translate/translate_filters.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using namespace ls;

struct Workspace {
  bench::BenchDir workDir;
  const std::string& dir = workDir.path();
  std::vector<std::string> texts;  // the seven sources
  NameTable mapping;
  nlohmann::json tags, sections;

  explicit Workspace(bool poe2) {
    Config c;
    c.gameVersion = poe2 ? "POE2" : "POE1";
    (void)writeFileAtomic(dir + "/config.json", poe2 ? R"({"game_version": "POE2"})" : "{}");
    const std::string game = poe2 ? "poe2" : "poe1";
    (void)makeDirs(sourceFilterDir(dir, c));
    std::set<std::string> names;
    for (int level = 0; level < kLevelCount; ++level) {
      const std::string name = standardFilterName(c, level);
      texts.push_back(*readFile(std::string(LS_REALDATA_DIR) + "/" + game + "/" + name));
      (void)writeFileAtomic(sourceFilterDir(dir, c) + "/" + name, texts.back());
      // Every quoted name of the filters, so that most values are mapped.
      names.merge(bench::quotedNames(texts.back()));
    }
    nlohmann::json m = nlohmann::json::object();
    for (const auto& n : names) m[n] = "中文 " + n;
    for (int i = 0; m.size() < 20000; ++i) m["Synthetic Item Name " + std::to_string(i)] = "合成物品 " + std::to_string(i);
    for (auto it = m.begin(); it != m.end(); ++it) mapping.emplace(it.key(), it->get<std::string>());
    (void)makeDirs(dir + "/mappings/" + game + "/cn");
    (void)writeFileAtomic(dir + "/mappings/" + game + "/cn/mapping.json", m.dump());
    const auto notes = nlohmann::json::parse(shippedAnnotationText(poe2, false));
    tags = notes["tags"];
    sections = notes["sections"];
  }
};

void BM_TranslateTask(benchmark::State& state) {
  Workspace ws(state.range(0) == 2);
  const bool dryRun = state.range(1) != 0;
  const WorkEnv env{ws.dir, [](const std::string&) {}, nullptr};
  const CancelToken cancel;
  for (auto _ : state) {
    Status s = doTranslateFilters(env, cancel, dryRun);
    if (!s.ok()) state.SkipWithError(s.error.c_str());
  }
}
BENCHMARK(BM_TranslateTask)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->ArgNames({"poe", "dryrun"})
    ->Unit(benchmark::kMillisecond);

void BM_AnnotateSevenFilters(benchmark::State& state) {
  Workspace ws(state.range(0) == 2);
  NameTable tags, sections;
  for (auto it = ws.tags.begin(); it != ws.tags.end(); ++it) tags.emplace(it.key(), it->get<std::string>());
  for (auto it = ws.sections.begin(); it != ws.sections.end(); ++it) sections.emplace(it.key(), it->get<std::string>());
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& text : ws.texts) {
      AnnotationCounts counts;
      std::string out = annotateFilterText(text, ws.mapping, &sections, &tags, counts);
      benchmark::DoNotOptimize(out.data());
      bytes += text.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_AnnotateSevenFilters)->Arg(1)->Arg(2)->ArgName("poe")->Unit(benchmark::kMillisecond);

}  // namespace
