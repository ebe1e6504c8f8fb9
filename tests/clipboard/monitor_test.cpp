// The clipboard monitor over a scripted clipboard: which reads raise a
// lookup, what the lookup sends, and how the overlay switch runs monitors.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "clipboard/clipboard_source.h"
#include "common/status.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Hands out its texts one per change, then waits for the stop signal and
// tells the test that everything was read.
class ScriptedClipboard : public ClipboardSource {
 public:
  struct Script {
    std::mutex mu;
    std::condition_variable cv;
    std::deque<std::string> texts;
    bool drained = false;
    bool stopped = false;
    int opened = 0;

    void waitDrained() {
      std::unique_lock<std::mutex> lock(mu);
      ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return drained; }));
    }
  };

  explicit ScriptedClipboard(Script& s) : s_(s) {}

  bool waitForChange(const CancelToken& stop) override {
    {
      std::lock_guard<std::mutex> lock(s_.mu);
      if (!s_.texts.empty()) return true;
      s_.drained = true;
    }
    s_.cv.notify_all();
    while (!stop.waitFor(std::chrono::milliseconds(1000))) {
    }
    std::lock_guard<std::mutex> lock(s_.mu);
    s_.stopped = true;
    return false;
  }
  std::string readClipboardText() override {
    std::lock_guard<std::mutex> lock(s_.mu);
    std::string t = std::move(s_.texts.front());
    s_.texts.pop_front();
    return t;
  }

 private:
  Script& s_;
};

const char* kGloves = "Item Class: Gloves\nRarity: Rare\nDeath Nails\nAssassin's Mitts\n--------\nLevel: 58\n";
const char* kHood = "Item Class: Helmets\r\nRarity: Unique\r\nStarkonja's Head\r\nSilken Hood\r\n--------\r\n";

struct Monitor : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  ScriptedClipboard::Script script;
  bool reachable = true;
  std::unique_ptr<App> app;

  void start(std::vector<std::string> texts, bool withFilter) {
    if (withFilter) {
      const std::string name = "Quellmark's filter - 3-STRICT.filter";
      fs::create_directories(work.path() + "/output/poe1");
      fs::copy_file(test::realdataDir() + "/poe1/" + name, work.file("output/poe1/" + name));
    }
    script.texts.assign(texts.begin(), texts.end());
    AppPlatform platform{&shell, &events};
    platform.clipboard = [this]() -> std::unique_ptr<ClipboardSource> {
      if (!reachable) return nullptr;
      std::lock_guard<std::mutex> lock(script.mu);
      ++script.opened;
      return std::make_unique<ScriptedClipboard>(script);
    };
    app = std::make_unique<App>(platform);
    app->startup(exe.path(), work.path());
  }

  std::vector<json> lookups() const {
    std::vector<json> out;
    for (const auto& [name, arg] : events.events()) {
      if (name == "overlay-item") out.push_back(json::parse(arg));
    }
    return out;
  }
};

TEST_F(Monitor, OnlyANewItemTextRaisesALookup) {
  start({kGloves, kGloves, "", kGloves, kHood, "hello", kHood,
         // A label without a base type or an item class: nothing to look up.
         "Rarity: Rare\n", "Rarity: Rare\n--------\n"},
        false);
  app->overlay().SetOverlayEnabled(true);
  script.waitDrained();
  app->overlay().SetOverlayEnabled(false);

  const auto found = lookups();
  ASSERT_EQ(found.size(), 3u);
  const char* bases[] = {"Assassin's Mitts", "Silken Hood", "Silken Hood"};
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].at("item").at("baseType"), bases[i]) << i;
  }
  // No filter anywhere: the lookup still goes out, with no rules, no
  // applied rule and no error.
  EXPECT_EQ(found[0], json::parse(R"({"item":{"baseType":"Assassin's Mitts","itemClass":"Gloves","rarity":"Rare",
                                      "name":"Death Nails","lang":"en"},"rules":[],"applied":null})"));
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"show", "ontop:1", "show", "ontop:1", "show", "ontop:1"}));
}

TEST_F(Monitor, ALookupLoadsTheFirstFilterOnOfferWhenNoneIsLoaded) {
  start({kGloves}, true);
  app->overlay().SetOverlayEnabled(true);
  script.waitDrained();
  app->overlay().SetOverlayEnabled(false);
  const auto found = lookups();
  ASSERT_EQ(found.size(), 1u);
  const json& rules = found[0].at("rules");
  ASSERT_FALSE(rules.empty());
  EXPECT_NE(app->editor().run(&EditorSession::EditorGetRuleContent, rules[0].at("index").get<int>()).find("\"Assassin's Mitts\""), std::string::npos);
  // The game's own answer goes with it, from the whole copied text.
  const json& applied = found[0].at("applied");
  ASSERT_TRUE(applied.is_object());
  EXPECT_TRUE(applied.at("matched").get<bool>());
  EXPECT_EQ(applied.at("baseType"), "Assassin's Mitts");
  EXPECT_EQ(applied.at("rule").at("index"), applied.at("index"));
}

TEST_F(Monitor, TheSwitchRunsOneMonitorAtATime) {
  start({}, false);
  EXPECT_FALSE(app->overlay().GetOverlayEnabled());
  app->overlay().SetOverlayEnabled(true);
  app->overlay().SetOverlayEnabled(true);
  script.waitDrained();
  EXPECT_TRUE(app->overlay().GetOverlayEnabled());
  // Switching off wakes the waiting monitor and returns once it has ended.
  app->overlay().SetOverlayEnabled(false);
  app->overlay().SetOverlayEnabled(false);
  EXPECT_FALSE(app->overlay().GetOverlayEnabled());
  {
    std::lock_guard<std::mutex> lock(script.mu);
    EXPECT_TRUE(script.stopped);
    EXPECT_EQ(script.opened, 1);
    script.drained = script.stopped = false;
    // A fresh monitor starts with a fresh last text.
    script.texts = {kGloves};
  }
  app->overlay().SetOverlayEnabled(true);
  script.waitDrained();
  app.reset();  // the program ending stops the monitor too
  EXPECT_EQ(script.opened, 2);
  EXPECT_TRUE(script.stopped);
  EXPECT_EQ(lookups().size(), 1u);
}

TEST_F(Monitor, NoClipboardRefusesToSwitchOn) {
  reachable = false;
  start({}, false);
  try {
    app->overlay().SetOverlayEnabled(true);
    FAIL() << "switched on without a clipboard";
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "无法读取剪贴板：没有找到可用的桌面剪贴板");
  }
  EXPECT_FALSE(app->overlay().GetOverlayEnabled());
}

}  // namespace
}  // namespace ls
