// The editor as the page reaches it: through the dispatcher, with the
// request decoded and the reply encoded, on the largest real filter (POE1
// "0-SOFT"). A trivial call runs beside the editor's so the bridge's own
// cost shows. Each benchmark prints its target as a counter (target_ms,
// target_MB); compare the time or figure column with it.
//   load < 5 ms, every rule < 5 ms, any other query or edit < 2 ms,
//   resident size with the filter loaded and 1,000 undo entries < 150 MB.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "editor/state.h"
#include "bench_support.h"

namespace {

using namespace ls;

const char kFile[] = "Quellmark's filter - 0-SOFT.filter";

struct Loaded {
  bench::BenchDir dir;
  App app{AppPlatform{}};
  Loaded() {
    dir.addRealFilter(kFile);
    app.startup(dir.path(), dir.path());
    call("EditorLoadFilter", R"(["0-SOFT"])");  // installs the shipped annotations once
  }
  std::string call(const char* op, const std::string& args) {
    CallOutcome out = appDispatcher().call(app, op, args);
    if (out.body.rfind("{\"error\"", 0) == 0) throw std::runtime_error(std::string(op) + ": " + out.body);
    return out.body;
  }
  // A rule in the middle of the document as the page names it: "index,size,id"
  // arguments for a font size edit, the size left as {}.
  std::string fontSizeArgs() {
    const EditorAccess editor = app.editor().access();
    const auto& blocks = editor.require().Blocks;
    for (size_t i = blocks.size() / 2; i < blocks.size(); ++i) {
      if (blocks[i].isRule()) return "[" + std::to_string(i) + ",{},\"" + blocks[i].RuleData->ID + "\"]";
    }
    throw std::runtime_error("no rule");
  }
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

void bridgeLoop(benchmark::State& state, const char* op, const std::string& args, double targetMs) {
  Loaded& l = loaded();
  size_t bytes = 0;
  for (auto _ : state) {
    CallOutcome out = appDispatcher().call(l.app, op, args);
    bytes = out.body.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["target_ms"] = targetMs;
}

void BM_BridgeTrivialCall(benchmark::State& state) { bridgeLoop(state, "GetGameVersion", "[]", 0); }
BENCHMARK(BM_BridgeTrivialCall)->Unit(benchmark::kMicrosecond);

void BM_BridgeEditorLoadFilter(benchmark::State& state) {
  bridgeLoop(state, "EditorLoadFilter", R"(["0-SOFT"])", 5);
}
BENCHMARK(BM_BridgeEditorLoadFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BridgeEditorGetRulesEveryRule(benchmark::State& state) {
  bridgeLoop(state, "EditorGetRules", R"(["","",0,"",0])", 5);
}
BENCHMARK(BM_BridgeEditorGetRulesEveryRule)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BridgeEditorGetStats(benchmark::State& state) { bridgeLoop(state, "EditorGetStats", "[]", 2); }
BENCHMARK(BM_BridgeEditorGetStats)->Unit(benchmark::kMillisecond)->UseRealTime();

// An edit and its undo, as the inspector's font size box and Ctrl+Z send them.
void BM_BridgeEditAndUndo(benchmark::State& state) {
  Loaded& l = loaded();
  l.call("EditorLoadFilter", R"(["0-SOFT"])");
  std::string edit = l.fontSizeArgs();
  edit.replace(edit.find("{}"), 2, "33");
  for (auto _ : state) {
    benchmark::DoNotOptimize(l.call("EditorUpdateFontSize", edit));
    benchmark::DoNotOptimize(l.call("EditorUndo", "[]"));
  }
  state.counters["target_ms"] = 2 * 2;  // two calls, each under 2 ms
}
BENCHMARK(BM_BridgeEditAndUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The clipboard lookup's first row for a copied 6-link unique: the same
// document each time (argument 0), or edited between lookups (1), which
// makes the lookup prepare the document's game-side reading anew. Before
// that reading was kept, every lookup cost what the edited one does.
void BM_BridgeEditorMatchItem(benchmark::State& state) {
  Loaded& l = loaded();
  l.call("EditorLoadFilter", R"(["0-SOFT"])");
  std::ifstream in(std::string(LS_REALDATA_DIR) + "/item-text/poe1_en_unique_body-armour_carcass-jack.txt");
  const std::string item((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string args = nlohmann::json::array({item}).dump();
  const bool edited = state.range(0) == 1;
  state.SetLabel(edited ? "after_an_edit" : "same_document");
  const std::string edit = l.fontSizeArgs();
  const size_t at = edit.find("{}");
  int size = 30;
  for (auto _ : state) {
    if (edited) {
      state.PauseTiming();
      size = size == 30 ? 31 : 30;  // an undo would bring the very same rule back
      l.call("EditorUpdateFontSize", edit.substr(0, at) + std::to_string(size) + edit.substr(at + 2));
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(l.call("EditorMatchItem", args));
  }
  state.counters["target_ms"] = 2;
}
BENCHMARK(BM_BridgeEditorMatchItem)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident set size of this process in MB, from the kernel's own account.
double residentMB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The whole process, benchmark harness included: an upper bound of what the
// program holds for the same document and journal.
void BM_ResidentWithThousandUndoEntries(benchmark::State& state) {
  Loaded& l = loaded();
  double mb = 0;
  for (auto _ : state) {
    l.call("EditorLoadFilter", R"(["0-SOFT"])");
    const std::string args = l.fontSizeArgs();
    const size_t at = args.find("{}");
    for (int i = 0; i < 1000; ++i) {
      l.call("EditorUpdateFontSize", args.substr(0, at) + std::to_string(18 + i % 28) + args.substr(at + 2));
    }
    mb = residentMB();
    if (l.app.editor().access().require().undoStack.size() != 1000) state.SkipWithError("journal not 1,000 entries");
  }
  state.counters["resident_MB"] = mb;
  state.counters["target_MB"] = 150;
}
BENCHMARK(BM_ResidentWithThousandUndoEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
