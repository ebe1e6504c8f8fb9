// Rule states on the largest real filter (POE1 "0-SOFT", 879 rules), through
// the App methods the page calls. Target: each edit and its undo under 1 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "editor/state.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
const char kLevel[] = "0-SOFT";
const char kFile[] = "Quellmark's filter - 0-SOFT.filter";

class StatesWorkspace {
 public:
  StatesWorkspace() {
    dir_.addRealFilter(kFile);
    app_.startup(dir_.path(), dir_.path());
  }
  // Loads the file afresh and returns the indices of all its rules.
  std::vector<int> load() {
    app_.editor().EditorLoadFilter(kLevel);
    const ls::EditorAccess editor = app_.editor().access();
    std::vector<int> rules;
    editor.require().Blocks.forEach([&](size_t i, const ls::FilterBlock& b) {
      if (b.isRule()) rules.push_back(static_cast<int>(i));
    });
    return rules;
  }
  ls::App& app() { return app_; }

 private:
  ls::bench::BenchDir dir_;
  ls::App app_{ls::AppPlatform{}};
};

StatesWorkspace& workspace() {
  static StatesWorkspace w;
  return w;
}

// Every rule to one state (0 hide, 1 disabled, 2 show) and the undo of it.
void BM_EditorChangeStateAllAndUndo(benchmark::State& state) {
  const std::vector<int> rules = workspace().load();
  ls::App& app = workspace().app();
  const char* target = state.range(0) == 0 ? "hide" : state.range(0) == 1 ? "disabled" : "show";
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorChangeState, rules, target));
    benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_EditorChangeStateAllAndUndo)->DenseRange(0, 2)->ArgName("state")->Unit(benchmark::kMicrosecond);

// The file is at level 0; each level applied and undone.
void BM_EditorApplyStrictnessAndUndo(benchmark::State& state) {
  workspace().load();
  ls::App& app = workspace().app();
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (app.editor().run(&ls::EditorSession::EditorApplyStrictness, level) > 0) benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_EditorApplyStrictnessAndUndo)->DenseRange(0, 6)->ArgName("level")->Unit(benchmark::kMicrosecond);

// Each preset in the page's order, and its undo.
void BM_EditorApplyPresetAndUndo(benchmark::State& state) {
  workspace().load();
  ls::App& app = workspace().app();
  const std::string preset = app.editor().EditorGetPresets().at(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorApplyPreset, preset));
    benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_EditorApplyPresetAndUndo)->DenseRange(0, 3)->ArgName("preset")->Unit(benchmark::kMicrosecond);

// Undo and redo of a change of every rule.
void BM_EditorUndoRedoAll(benchmark::State& state) {
  const std::vector<int> rules = workspace().load();
  ls::App& app = workspace().app();
  app.editor().run(&ls::EditorSession::EditorChangeState, rules, "hide");
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorUndo));
    benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorRedo));
  }
}
BENCHMARK(BM_EditorUndoRedoAll)->Unit(benchmark::kMicrosecond);

}  // namespace
