// The editor on the largest real filter (POE1 "0-SOFT", about 495 KB, 879
// rules), through the App methods the page calls. Targets: load under 10 ms,
// each query and edit under 1 ms, save under 5 ms, and 1,000 full-snapshot
// journal entries adding less than 20 MB (the journal_MB counter).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "common/files.h"
#include "editor/editor_stats.h"
#include "editor/rule_patch.h"
#include "editor/state.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
const char kLevel[] = "0-SOFT";
const char kFile[] = "Quellmark's filter - 0-SOFT.filter";

// A work directory holding the largest filter in its output folder, removed
// at exit. `withMapping` adds a current-language mapping that translates
// every base type and class the filter names, as after a scrape.
class Workspace {
 public:
  explicit Workspace(bool withMapping) {
    dir_.addRealFilter(kFile);
    if (withMapping) dir_.addMappingOfQuotedNames(kFile);
    app_.startup(dir_.path(), dir_.path());
    app_.editor().EditorLoadFilter(kLevel);  // installs the shipped annotations once
  }
  ls::App& app() { return app_; }
  // A rule in the middle of the document.
  int middleRule() {
    const ls::EditorAccess editor = app_.editor().access();
    const auto& blocks = editor.require().Blocks;
    for (size_t i = blocks.size() / 2; i < blocks.size(); ++i) {
      if (blocks[i].isRule()) return static_cast<int>(i);
    }
    throw std::runtime_error("no rule");
  }

 private:
  ls::bench::BenchDir dir_;
  ls::App app_{ls::AppPlatform{}};
};

Workspace& workspace() {
  static Workspace w(false);
  return w;
}

void BM_EditorLoadFilter(benchmark::State& state) {
  ls::App& app = workspace().app();
  for (auto _ : state) app.editor().EditorLoadFilter(kLevel);
}
BENCHMARK(BM_EditorLoadFilter)->Unit(benchmark::kMillisecond);

void BM_EditorLoadFilterWithMapping(benchmark::State& state) {
  static Workspace w(true);
  for (auto _ : state) w.app().editor().EditorLoadFilter(kLevel);
}
BENCHMARK(BM_EditorLoadFilterWithMapping)->Unit(benchmark::kMillisecond);

void BM_EditorAvailableFilters(benchmark::State& state) {
  ls::App& app = workspace().app();
  for (auto _ : state) benchmark::DoNotOptimize(app.editor().EditorAvailableFilters());
}
BENCHMARK(BM_EditorAvailableFilters)->Unit(benchmark::kMicrosecond);

void BM_EditorGetStats(benchmark::State& state) {
  ls::App& app = workspace().app();
  app.editor().EditorLoadFilter(kLevel);
  for (auto _ : state) benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorGetStats));
}
BENCHMARK(BM_EditorGetStats)->Unit(benchmark::kMicrosecond);

// Each of the inspector's six edits (argument 0 to 5) and the undo of it.
void BM_EditorStyleEditAndUndo(benchmark::State& state) {
  ls::App& app = workspace().app();
  app.editor().EditorLoadFilter(kLevel);
  const int index = workspace().middleRule();
  const int64_t edit = state.range(0);
  for (auto _ : state) {
    switch (edit) {
      case 0: app.editor().run(&ls::EditorSession::EditorUpdateColor, index, "text", 255, 0, 0, 255); break;
      case 1: app.editor().run(&ls::EditorSession::EditorUpdateFontSize, index, 30); break;
      case 2: app.editor().run(&ls::EditorSession::EditorUpdateSound, index, 5, 200); break;
      case 3: app.editor().run(&ls::EditorSession::EditorUpdateCustomSound, index, "\"a.mp3\""); break;
      case 4: app.editor().run(&ls::EditorSession::EditorUpdateEffect, index, "Red", true); break;
      case 5: app.editor().run(&ls::EditorSession::EditorUpdateMinimapIcon, index, 0, "Red", "Star"); break;
    }
    benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_EditorStyleEditAndUndo)->DenseRange(0, 5)->ArgName("edit")->Unit(benchmark::kMicrosecond);

// The patch finds its rule by ID, scanning the document from the start.
void BM_EditorRulePatchAndUndo(benchmark::State& state) {
  ls::App& app = workspace().app();
  app.editor().EditorLoadFilter(kLevel);
  const int index = workspace().middleRule();
  std::string id;
  {
    id = app.editor().access().require().getRuleNode(index).ID;
  }
  const std::string patch = R"({"textColor":[255,0,0,255],"bgColor":[0,0,0,180],"borderColor":[10,20,30,200]})";
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorUpdateRulePatch, id, patch));
    benchmark::DoNotOptimize(app.editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_EditorRulePatchAndUndo)->Unit(benchmark::kMicrosecond);

// One edited rule per save, as after a colour change in the inspector; the
// write goes through a temporary file, flushed to the disk, and a rename.
void BM_EditorSave(benchmark::State& state) {
  ls::App& app = workspace().app();
  app.editor().EditorLoadFilter(kLevel);
  const int index = workspace().middleRule();
  int size = 20;
  for (auto _ : state) {
    state.PauseTiming();
    app.editor().run(&ls::EditorSession::EditorUpdateFontSize, index, size = size == 20 ? 21 : 20);
    state.ResumeTiming();
    app.editor().run(&ls::EditorSession::EditorSave);
  }
}
BENCHMARK(BM_EditorSave)->Unit(benchmark::kMillisecond);

size_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Memory that 1,000 full snapshots add to the journal, each followed by the
// insertion it was taken for (a rule duplicated in the middle of the list),
// so that every snapshot differs from the document.
void BM_EditorJournalFullSnapshots(benchmark::State& state) {
  ls::App& app = workspace().app();
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    app.editor().EditorLoadFilter(kLevel);
    const int index = workspace().middleRule();
    const ls::EditorAccess editor = app.editor().access();
    ls::astEditorState& st = editor.require();
    const size_t before = heapInUse();
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      st.saveFullUndo("复制规则");
      st.Blocks.insert(static_cast<size_t>(index), st.Blocks[static_cast<size_t>(index)]);
      st.dirty = true;
    }
    state.PauseTiming();
    bytes = static_cast<double>(heapInUse() - before);
    state.ResumeTiming();
  }
  state.counters["journal_MB"] = bytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_EditorJournalFullSnapshots)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same for 1,000 block entries of style edits through the page's calls.
void BM_EditorJournalStyleEdits(benchmark::State& state) {
  ls::App& app = workspace().app();
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    app.editor().EditorLoadFilter(kLevel);
    const int index = workspace().middleRule();
    const size_t before = heapInUse();
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) app.editor().run(&ls::EditorSession::EditorUpdateFontSize, index, 18 + i % 28);
    state.PauseTiming();
    bytes = static_cast<double>(heapInUse() - before);
    state.ResumeTiming();
  }
  state.counters["journal_MB"] = bytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_EditorJournalStyleEdits)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
