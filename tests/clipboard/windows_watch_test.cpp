// The clipboard lookup against the Windows clipboard: the test copies real
// item texts through the system's own calls from a window of its own, as the
// game would, and counts what the watch reads. Under Wine it needs an X
// display (scripts/test-windows.sh runs it under Xvfb).
#include <windows.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "clipboard/item_text.h"
#include "clipboard/windows_clipboard.h"
#include "common/files.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

std::wstring wide(const std::string& s) {
  std::wstring w(s.size(), L'\0');
  w.resize(::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), static_cast<int>(w.size())));
  return w;
}

// What the watch did, as seen from outside it.
struct Counts {
  std::mutex mu;
  std::condition_variable cv;
  int waits = 0;  // waits begun: the one after a read means that read was handled
  int reads = 0;
  int quietSlices = 0;  // the watch's own looks at its stop signal with nothing new

  bool waitForWaits(int n) {
    std::unique_lock<std::mutex> lock(mu);
    return cv.wait_for(lock, 10s, [&] { return waits >= n; });
  }
  // Lets `n` more of the watch's quiet slices pass: time passes as the watch
  // itself measures it, and the test times nothing.
  bool letQuietSlicesPass(int n) {
    std::unique_lock<std::mutex> lock(mu);
    const int until = quietSlices + n;
    return cv.wait_for(lock, 30s, [&] { return quietSlices >= until; });
  }
  void quietSlice() {
    {
      std::lock_guard<std::mutex> lock(mu);
      ++quietSlices;
    }
    cv.notify_all();
  }
  std::pair<int, int> now() {
    std::lock_guard<std::mutex> lock(mu);
    return {waits, reads};
  }
};

class CountingClipboard : public ClipboardSource {
 public:
  CountingClipboard(std::unique_ptr<ClipboardSource> inner, std::shared_ptr<Counts> counts)
      : inner_(std::move(inner)), counts_(std::move(counts)) {}
  bool waitForChange(const CancelToken& stop) override {
    {
      std::lock_guard<std::mutex> lock(counts_->mu);
      ++counts_->waits;
    }
    counts_->cv.notify_all();
    return inner_->waitForChange(stop);
  }
  std::string readClipboardText() override {
    std::string text = inner_->readClipboardText();
    std::lock_guard<std::mutex> lock(counts_->mu);
    ++counts_->reads;
    return text;
  }

 private:
  std::unique_ptr<ClipboardSource> inner_;
  std::shared_ptr<Counts> counts_;
};

// Another program: a window on a thread of its own that owns what it copies.
class Copier {
 public:
  Copier() {
    std::promise<HWND> made;
    auto w = made.get_future();
    thread_ = std::thread([made = std::move(made)]() mutable {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = &Copier::proc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.lpszClassName = L"LootsmithTestCopier";
      ::RegisterClassExW(&wc);
      HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                    nullptr);
      made.set_value(hwnd);
      MSG msg;
      while (hwnd && ::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    });
    window_ = w.get();
  }
  ~Copier() {
    if (window_) ::PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  bool ready() const { return window_ != nullptr; }

  // Puts `text` on the clipboard as the game does; true once it is there.
  bool copy(const std::string& text) {
    std::wstring w = wide(text);
    return ::SendMessageW(window_, kCopy, 0, reinterpret_cast<LPARAM>(&w)) == 1;
  }
  // Opens the clipboard and closes it again, changing nothing.
  bool peek() { return ::SendMessageW(window_, kPeek, 0, 0) == 1; }
  // Leaves the clipboard empty, as after a start of the system.
  bool clear() { return ::SendMessageW(window_, kClear, 0, 0) == 1; }

 private:
  static constexpr UINT kCopy = WM_APP + 1;
  static constexpr UINT kPeek = WM_APP + 2;
  static constexpr UINT kClear = WM_APP + 3;

  static LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
      case kCopy: {
        const auto& text = *reinterpret_cast<const std::wstring*>(lp);
        if (!::OpenClipboard(w)) return 0;
        ::EmptyClipboard();
        HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        bool done = false;
        if (mem) {
          auto* p = static_cast<wchar_t*>(::GlobalLock(mem));
          std::copy(text.c_str(), text.c_str() + text.size() + 1, p);
          ::GlobalUnlock(mem);
          done = ::SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
          if (!done) ::GlobalFree(mem);
        }
        ::CloseClipboard();
        return done ? 1 : 0;
      }
      case kPeek:
      case kClear:
        if (!::OpenClipboard(w)) return 0;
        if (msg == kClear) ::EmptyClipboard();
        ::CloseClipboard();
        return 1;
      case WM_CLOSE:
        ::DestroyWindow(w);
        return 0;
      case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
      default:
        return ::DefWindowProcW(w, msg, wp, lp);
    }
  }

  std::thread thread_;
  HWND window_ = nullptr;
};

struct WindowsWatch : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  std::shared_ptr<Counts> counts = std::make_shared<Counts>();
  std::unique_ptr<App> app;
  Copier copier;

  void SetUp() override {
    ASSERT_TRUE(copier.ready());
    // What an earlier test copied would be the watch's first lookup.
    ASSERT_TRUE(copier.clear());
    const std::string name = "Quellmark's filter - 3-STRICT.filter";
    fs::create_directories(work.file("output/poe1"));
    fs::copy_file(test::realdataDir() + "/poe1/" + name, work.file("output/poe1/" + name));
    AppPlatform platform{&shell, &events};
    platform.clipboard = [c = counts]() -> std::unique_ptr<ClipboardSource> {
      auto inner = openWindowsClipboard([c] { c->quietSlice(); });
      if (!inner) return nullptr;
      return std::make_unique<CountingClipboard>(std::move(inner), c);
    };
    app = std::make_unique<App>(platform);
    app->startup(exe.path(), work.path());
  }

  static std::string item(const char* file) {
    auto text = readFile(test::realdataDir() + "/item-text/" + file);
    EXPECT_TRUE(text) << file;
    return text.value_or("");
  }

  std::vector<json> lookups() const {
    std::vector<json> out;
    for (const auto& [name, arg] : events.events()) {
      if (name == "overlay-item") out.push_back(json::parse(arg));
    }
    return out;
  }
};

TEST_F(WindowsWatch, OneReadPerChangeAndOneLookupPerNewItemText) {
  const std::string gloves = item("poe1_en_rare_gloves.txt");
  const std::string chinese = item("poe1_zh-CN_unique_gloves.txt");
  app->overlay().SetOverlayEnabled(true);
  // The text there at the start is read once (it counts as a change), then
  // the watch waits.
  ASSERT_TRUE(counts->waitForWaits(2));
  EXPECT_EQ(counts->now().second, 1);

  // Each step: what the test does, then the waits begun and reads made.
  struct Step {
    const char* what;
    std::function<bool()> act;
    int waits, reads;
    size_t lookups;
  } steps[] = {
      {"a new item text", [&] { return copier.copy(gloves); }, 3, 2, 1},
      {"the same text again", [&] { return copier.copy(gloves); }, 4, 3, 1},
      // Well over the half second a timed look would take: no read.
      {"nothing, for twelve quiet slices", [&] { return counts->letQuietSlicesPass(12); }, 4, 3, 1},
      // Another program looks at the clipboard without changing it; then a
      // Chinese client's text, whose only read must be the next change's.
      {"a look without a change, then a Chinese text",
       [&] { return copier.peek() && copier.peek() && copier.copy(chinese); }, 5, 4, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(s.act());
    ASSERT_TRUE(counts->waitForWaits(s.waits));
    EXPECT_EQ(counts->now(), std::make_pair(s.waits, s.reads));
    EXPECT_EQ(lookups().size(), s.lookups);
  }

  app->overlay().SetOverlayEnabled(false);
  // Ended: the last wait returned without a read, and nothing came between.
  EXPECT_EQ(counts->now(), std::make_pair(5, 4));
  const auto found = lookups();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].at("item").at("baseType"), "Assassin's Mitts");
  ASSERT_FALSE(found[0].at("rules").empty()) << "the filter in the output folder is loaded for the lookup";
  // The UTF-16 text came through whole: it parses as the file does.
  EXPECT_EQ(found[1].at("item").at("baseType"), ParseClipboardItemFull(chinese).BaseType);
  EXPECT_EQ(found[1].at("item").at("name"), ParseClipboardItemFull(chinese).Name);
}

TEST_F(WindowsWatch, AListenerWindowThatGoesAwayEndsTheWatchNotTheProgram) {
  app->overlay().SetOverlayEnabled(true);
  ASSERT_TRUE(counts->waitForWaits(2));
  HWND listener = ::FindWindowExW(HWND_MESSAGE, nullptr, L"LootsmithClipboardListener", nullptr);
  ASSERT_NE(listener, nullptr);
  ::PostMessageW(listener, WM_CLOSE, 0, 0);
  auto said = [&] {
    for (const std::string& line : events.logLines()) {
      if (line.find("剪贴板监视已停止") != std::string::npos) return true;
    }
    return false;
  };
  for (int i = 0; i < 1000 && !said(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(said());
  // A copy now reaches nobody.
  ASSERT_TRUE(copier.copy(item("poe1_en_rare_gloves.txt")));
  app->overlay().SetOverlayEnabled(false);
  EXPECT_EQ(counts->now(), std::make_pair(2, 1));
  EXPECT_TRUE(lookups().empty());
}

}  // namespace
}  // namespace ls
