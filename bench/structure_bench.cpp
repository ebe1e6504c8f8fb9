// Structure edits, source edits and base-type moves on the largest real
// filter (POE1 custom-sounds "3-STRICT", about 504 KB, 879 rules), each
// followed by its undo, through the App methods the page calls, with a
// mapping that translates every name of the filter. Target: each pair
// under 1 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "common/files.h"
#include "editor/basetype_moves.h"
#include "editor/category_records.h"
#include "editor/rule_structure.h"
#include "editor/state.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
const char kName[] = "custom-sounds-3-STRICT";
const char kFile[] = "custom-sounds-3-STRICT.filter";

class StructureWorkspace {
 public:
  StructureWorkspace() {
    dir_.addRealFilter(kFile);
    dir_.addMappingOfQuotedNames(kFile);
    app_.startup(dir_.path(), dir_.path());
    app_.editor().EditorLoadFilter(kName);
    findMovableRule();
  }
  ls::App& app() { return app_; }
  int rule() const { return rule_; }  // a rule in the second half with several base types
  int target() const { return target_; }
  const std::string& item() const { return item_; }  // its first base type's display name

 private:
  void findMovableRule() {
    const ls::EditorAccess editor = app_.editor().access();
    const auto& blocks = editor.require().Blocks;
    for (size_t i = blocks.size() / 2; i < blocks.size() && rule_ < 0; ++i) {
      if (!blocks[i].isRule()) continue;
      auto it = blocks[i].RuleData->Conditions.find("BaseType");
      if (it == blocks[i].RuleData->Conditions.end() || it->second.Values().size() < 2) continue;
      const std::string_view v = it->second.Values()[0];
      if (v.size() < 2 || v.front() != '"') continue;
      rule_ = static_cast<int>(i);
      item_ = "译名·" + std::string(v.substr(1, v.size() - 2));
    }
    if (rule_ < 0) throw std::runtime_error("no rule with several base types");
  }
  ls::bench::BenchDir dir_;
  ls::App app_{ls::AppPlatform{}};
  int rule_ = -1;
  int target_ = -1;
  std::string item_;

 public:
  void pickTarget() {
    auto targets = app_.editor().run(&ls::EditorSession::EditorGetMoveTargets, rule_);
    if (!targets) throw std::runtime_error("no move target");
    target_ = targets->back().Index;
  }
};

StructureWorkspace& workspace() {
  static StructureWorkspace w;
  static bool once = (w.pickTarget(), true);
  (void)once;
  return w;
}

void BM_MoveBaseTypeAndUndo(benchmark::State& state) {
  StructureWorkspace& w = workspace();
  for (auto _ : state) {
    w.app().editor().run(&ls::EditorSession::EditorMoveBaseType, w.item(), w.rule(), w.target());
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_MoveBaseTypeAndUndo)->Unit(benchmark::kMicrosecond);

void BM_ExtractBaseTypeAndUndo(benchmark::State& state) {
  StructureWorkspace& w = workspace();
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorExtractBaseType, w.item(), w.rule()));
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_ExtractBaseTypeAndUndo)->Unit(benchmark::kMicrosecond);

void BM_EditItemAndUndo(benchmark::State& state) {
  StructureWorkspace& w = workspace();
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorEditItem, w.item(), w.rule()));
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_EditItemAndUndo)->Unit(benchmark::kMicrosecond);

void BM_DuplicateRuleAndUndo(benchmark::State& state) {
  StructureWorkspace& w = workspace();
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorDuplicateRule, w.rule()));
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_DuplicateRuleAndUndo)->Unit(benchmark::kMicrosecond);

void BM_DeleteRuleAndUndo(benchmark::State& state) {
  StructureWorkspace& w = workspace();
  for (auto _ : state) {
    w.app().editor().run(&ls::EditorSession::EditorDeleteRule, w.rule());
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_DeleteRuleAndUndo)->Unit(benchmark::kMicrosecond);

void BM_CreateRuleAndUndo(benchmark::State& state) {
  StructureWorkspace& w = workspace();
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorCreateRule, "传奇"));
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_CreateRuleAndUndo)->Unit(benchmark::kMicrosecond);

// The view's text with one line added, read back into the rule.
void BM_SourceEditAndUndo(benchmark::State& state) {
  StructureWorkspace& w = workspace();
  const std::string text = w.app().editor().run(&ls::EditorSession::EditorGetRuleSource, w.rule()) + "\n\tSetFontSize 19";
  for (auto _ : state) {
    w.app().editor().run(&ls::EditorSession::EditorUpdateRuleSource, w.rule(), text);
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_SourceEditAndUndo)->Unit(benchmark::kMicrosecond);

void BM_GetRuleSource(benchmark::State& state) {
  StructureWorkspace& w = workspace();
  for (auto _ : state) benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorGetRuleSource, w.rule()));
}
BENCHMARK(BM_GetRuleSource)->Unit(benchmark::kMicrosecond);

// A condition line rewritten in the rule's lines as read, then undone.
void BM_ConditionEditAndUndo(benchmark::State& state) {
  StructureWorkspace& w = workspace();
  for (auto _ : state) {
    w.app().editor().run(&ls::EditorSession::EditorUpdateRuleCondition, w.rule(), "ItemLevel", ">=", {"68"});
    benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorUndo));
  }
}
BENCHMARK(BM_ConditionEditAndUndo)->Unit(benchmark::kMicrosecond);

void BM_GetMoveTargets(benchmark::State& state) {
  StructureWorkspace& w = workspace();
  for (auto _ : state) benchmark::DoNotOptimize(w.app().editor().run(&ls::EditorSession::EditorGetMoveTargets, w.rule()));
}
BENCHMARK(BM_GetMoveTargets)->Unit(benchmark::kMicrosecond);

}  // namespace
