// Many callers at once, as the page's calls arrive on threads of their own:
// loads, style edits, patches, queries, undo and save overlap. Run under
// ThreadSanitizer this shows that the editor lock guards every access to the state.
#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "common/files.h"
#include "editor/editor_stats.h"
#include "editor/rule_patch.h"
#include "editor/style_view.h"
#include "editor_fixture.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using test::EditorTest;

using Concurrency = EditorTest;

// Six threads repeat their kind of call until 600 calls have succeeded. The main thread then joins
// them and checks that the state they left can be saved and loaded.
TEST_F(Concurrency, EditorCallsFromManyThreads) {
  const std::string real = test::realdataDir() + "/poe2/Quellmark's filter 2 - 3-STRICT.filter";
  fs::create_directories(outputDir());
  fs::copy_file(real, outputFile("real.filter"));
  writeOutput("small.filter", test::kSmallFilter);
  // Loaded before the threads start, since the query thread expects a loaded filter from its first
  // call on.
  app.editor().EditorLoadFilter("real");

  std::atomic<bool> stop{false};
  std::atomic<int> done{0}, refused{0};
  // Every call either succeeds or gives one of the editor's own messages.
  auto run = [&](unsigned seed, auto&& body) {
    // Seed and body are captured by value because run returns while the thread is still working.
    // The counters are captured by reference, so the threads must be joined before the test ends.
    return std::thread([&, seed, body] {
      // A generator per thread, as one shared generator would itself be a data race. The seed
      // fixes each thread's choices but not how the threads interleave.
      std::mt19937 rng(seed);
      while (!stop) {
        try {
          body(rng);
          ++done;
        } catch (const UserError& e) {
          // Only a bad index, an empty undo stack and an unknown ID may be refused. An exception
          // of another type would leave the thread function and end the program.
          const std::string m = e.what();
          EXPECT_TRUE(m == "无效的规则索引" || m == "没有可撤销的操作" || m.starts_with("未找到规则 ID: "))
              << m;
          ++refused;
        }
      }
    });
  };
  // Gives -5 to 1194, so some indexes are negative and many lie past the end of the small filter.
  // The cast comes before the subtraction, which would wrap in unsigned arithmetic.
  auto anyIndex = [](std::mt19937& rng) { return static_cast<int>(rng() % 1200) - 5; };

  std::vector<std::thread> threads;
  threads.push_back(run(1, [&](std::mt19937& rng) { app.editor().EditorLoadFilter(rng() % 4 ? "real" : "small"); }));
  threads.push_back(run(2, [&](std::mt19937& rng) {
    const int i = anyIndex(rng);
    switch (rng() % 6) {
      case 0: app.editor().run(&EditorSession::EditorUpdateColor, i, "text", 1, 2, 3, 4); break;
      // 18 plus 0 to 27 covers exactly the allowed sizes 18 to 45, so a refusal can only be about
      // the index.
      case 1: app.editor().run(&EditorSession::EditorUpdateFontSize, i, 18 + static_cast<int>(rng() % 28)); break;
      case 2: app.editor().run(&EditorSession::EditorUpdateSound, i, static_cast<int>(rng() % 3), 100); break;
      case 3: app.editor().run(&EditorSession::EditorUpdateCustomSound, i, rng() % 2 ? "a.mp3" : ""); break;
      case 4: app.editor().run(&EditorSession::EditorUpdateEffect, i, rng() % 2 ? "Red" : "", true); break;
      case 5: app.editor().run(&EditorSession::EditorUpdateMinimapIcon, i, 1, "Red", "Star"); break;
    }
  }));
  threads.push_back(run(3, [&](std::mt19937& rng) {
    std::string id;
    {
      // The page learns IDs from earlier answers; the test reads one itself.
      const EditorAccess editor = app.editor().access();
      const astEditorState* st = editor.state();
      const size_t i = rng() % 1200;
      if (st && i < st->Blocks.size() && st->Blocks[i].isRule()) id = st->Blocks[i].RuleData->ID;
    }
    app.editor().run(&EditorSession::EditorUpdateRulePatch, id, R"({"bgColor":[10,20,30,255],"fontSize":33})");
  }));
  threads.push_back(run(4, [&](std::mt19937& rng) {
    const EditorStats s = app.editor().run(&EditorSession::EditorGetStats);
    EXPECT_TRUE(s.loaded);
    EXPECT_GE(s.total, s.show + s.hide);
    const RuleStyle style = app.editor().run(&EditorSession::EditorGetRuleStyle, anyIndex(rng));
    // Size and shape must agree on whether there is an icon; an answer read in the middle of an
    // edit could break that.
    EXPECT_EQ(style.iconSize < 0, style.iconShape.empty());
  }));
  threads.push_back(run(5, [&](std::mt19937&) { app.editor().run(&EditorSession::EditorUndo); }));
  threads.push_back(run(6, [&](std::mt19937& rng) {
    if (rng() % 3 == 0) app.editor().run(&EditorSession::EditorSave);
    else std::this_thread::yield();
  }));

  while (done < 600) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  stop = true;
  for (auto& t : threads) t.join();
  EXPECT_GT(refused, 0);

  // Whatever the last call left behind saves and loads again unchanged.
  app.editor().run(&EditorSession::EditorSave);
  // Either filter may be the current one at this point, so the path is taken from the state.
  const std::string path = state().filepath;
  const std::string saved = test::readOrFail(path);
  app.editor().EditorLoadFilter(fs::path(path).stem().string());
  app.editor().run(&EditorSession::EditorSave);
  // A plain comparison, so that a failure does not print two whole filters.
  EXPECT_TRUE(test::readOrFail(path) == saved);
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetStats).total, app.editor().run(&EditorSession::EditorGetStats).show + app.editor().run(&EditorSession::EditorGetStats).hide +
                                            app.editor().run(&EditorSession::EditorGetStats).disabled);
}

}  // namespace
}  // namespace ls
