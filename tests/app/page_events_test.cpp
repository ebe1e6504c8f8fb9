// The typed events keep the wire as the page reads it: each member raises
// the name the generated subscription lists, with its record's JSON.
#include "app/page_events.h"

#include <functional>

#include <gtest/gtest.h>

#include "app/task_state.h"
#include "clipboard/overlay_records.h"
#include "support/fake_platform.h"

namespace ls {
namespace {

TEST(PageEvents, EachMemberRaisesTheEventItsTableRowNames) {
  test::RecordingEvents sink;
  const PageEvents events(&sink);
  OverlayResult lookup;
  // Only this field is filled, so the expected JSON also shows how unset ones go out: empty
  // strings, an empty list and null.
  lookup.Item.BaseType = "Silken Hood";
  struct Case {
    std::function<void()> raise;
    const char* name;
    const char* json;
  } cases[] = {
      {[&] { events.log("已保存 <a>"); }, "log", R"("已保存 \u003ca\u003e")"},
      {[&] { events.taskProgress({"步骤 2/3", "下载", 3, 7}); }, "task-progress",
       R"({"step":"步骤 2/3","label":"下载","done":3,"total":7})"},
      {[&] { events.taskOutcome({"download", "failed", "断网"}); }, "task-outcome",
       R"({"name":"download","outcome":"failed","error":"断网"})"},
      {[&] { events.taskDone("download"); }, "done", R"("download")"},
      {[&] { events.overlayItem(lookup); }, "overlay-item",
       R"({"item":{"baseType":"Silken Hood","itemClass":"","rarity":"","name":"","lang":""},"rules":[],"applied":null})"},
  };
  const std::string subscription = typescriptEvents();
  for (const Case& c : cases) {
    // Cleared for each case, so that the size of 1 below means this call raised exactly one event.
    sink.clear();
    c.raise();
    ASSERT_EQ(sink.events().size(), 1u) << c.name;
    EXPECT_EQ(sink.events()[0], (std::pair<std::string, std::string>{c.name, c.json}));
    // The name is searched with its quotes and colon, so a longer name that merely contains it
    // does not count.
    EXPECT_NE(subscription.find(std::string("'") + c.name + "': "), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace ls
