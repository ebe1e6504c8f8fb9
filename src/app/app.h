#pragma once
// The backend object: the composition root. It owns one object per feature
// and hands each the context it needs (work directory, log, platform). The
// page calls the features' own methods, which the binding table
// (bindings.cpp) lists; App itself offers only the operations that join
// features or need the context it holds.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/page_events.h"
#include "app/task_runner.h"
#include "clipboard/overlay_switch.h"
#include "editor/editor_session.h"
#include "editor/rule_at.h"
#include "price/price_service.h"
#include "translate/mapping_reader.h"
#include "workspace/config.h"
#include "workspace/status_info.h"
#include "workspace/work_env.h"

namespace ls {

class Shell;
class EventSink;
class Clock;
class HttpClient;
class priceCache;

// What the entry hands to the object: the platform behind small interfaces.
struct AppPlatform {
  Shell* shell = nullptr;        // dialogs and window; may be absent in tests
  EventSink* events = nullptr;   // the page's events (app/page_events.h)
  const Clock* clock = nullptr;  // defaults to the system clock
  HttpClient* http = nullptr;    // defaults to the libcurl client
  // The clipboard the lookup overlay watches; the desktop's own when empty.
  ClipboardSourceFactory clipboard{};
  // Told once, of the first load's first paint (ms into that load): the
  // entry notes how long its start took.
  std::function<void(int paintMs)> firstPaint{};
};

class App {
 public:
  explicit App(AppPlatform platform, std::shared_ptr<priceCache> cache = nullptr);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Start-up hook: takes `exeDir` (the program's folder; found from the
  // running program when empty) and settles the work directory from the
  // settings.json there. `workDirOverride`, when given, is used instead and
  // nothing is written. The work directory is then prepared for use.
  void startup(const std::string& exeDir = "", const std::string& workDirOverride = "");

  // ---- Window and work directory ----
  std::string GetBaseDir();
  std::string SelectWorkDir();
  // "" once a file manager shows the output folder; else the folder's path,
  // for the player to open by hand.
  std::string OpenOutputDir();
  void SetAlwaysOnTop(bool on);
  void WindowMinimise();
  // The page's report of its first paint, `paintMs` into its load; only the
  // first report of the run is passed on (a reload paints again).
  void PageShown(int paintMs);

  // ---- Workspace configuration ----
  StatusInfo GetStatus();
  GameProfile GetActiveProfile();
  void UpdateActiveProfile(const GameProfile& profile);
  std::string GetGameVersion();
  void SetGameVersion(const std::string& version);
  std::string GetLanguage();
  void SetLanguage(const std::string& language);
  // "强制更新": the one-click run goes to the sites even when what it would
  // fetch is recent on disk.
  bool GetForceUpdate();
  void SetForceUpdate(bool on);
  std::string SetGameDir();
  // The game folder of the configured game that export writes to; "" when none is set.
  std::string GetGameDir();

  // ---- Background tasks that ask first ----
  // A run that ends in the translation asks before it replaces outputs the
  // player edited.
  void RunAll();
  void TranslateFilters(bool dryRun);

  // ---- The overlay's one-click action ----
  // Changes the rules' state, saves and exports to the game in one step;
  // stops at the first step that fails, undoing none before it.
  void QuickFilterAction(const RulesAt& indices, const std::string& state);

  // ---- Acquisition ----
  std::optional<std::vector<std::string>> ImportLocalFilters();
  std::string ExportToGame();

  // ---- Mapping manager ----
  std::vector<MappingCategoryInfo> GetMappingCategories();
  // A page of rows: offset.., at most `limit`.
  MappingPage GetMappingItems(const std::string& category, int offset, int limit);
  void SaveMappingItem(const std::string& category, const std::string& en, const std::string& cn);
  void DeleteMappingItem(const std::string& category, const std::string& en);
  // Null when the query is empty or nothing matches.
  std::optional<MappingPage> SearchMapping(const std::string& query, int offset, int limit);

  // ---- Clipboard lookup ----
  struct ClipboardItemInfo ParseClipboardItemFull(const std::string& text);
  std::string ParseClipboardItem(const std::string& text);
  // The rule the game applies to the item of a copied text: the clipboard
  // reads the text, the editor matches it. Null when no filter is loaded.
  std::optional<struct ItemMatchResult> EditorMatchItem(const std::string& text);

  // ---- For the features and tests ----
  // The context of this moment: work directory, log, clock, HTTP, shell.
  WorkEnv env() const;
  std::string baseDir() const;
  EditorSession& editor() { return editor_; }
  TaskRunner& tasks() { return tasks_; }
  PriceService& prices() { return price_; }
  OverlaySwitch& overlay() { return overlay_; }

  // One line to the page's log.
  void log(const std::string& line) const;
  void logf(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));

 private:
  // Switches to `dir` and prepares it for use.
  void setBaseDir(const std::string& dir);
  // The folder picker with no default folder; nothing when cancelled.
  // Throws UserError with the picker's error text.
  std::optional<std::string> pickFolder(const char* title);

  AppPlatform platform_;
  PageEvents events_;
  std::unique_ptr<Clock> ownClock_;
  std::unique_ptr<HttpClient> ownHttp_;
  std::shared_ptr<priceCache> priceCacheRef_;
  std::string exeDir_;
  bool rememberWorkDir_ = true;   // false when the command line chose the work directory
  std::atomic<bool> pageShown_{false};
  mutable std::mutex baseDirMu_;  // baseDir can change while other calls read it
  std::string baseDir_;
  EditorSession editor_;
  PriceService price_;
  TaskRunner tasks_;
  OverlaySwitch overlay_;
  MappingReader mappings_;  // the mapping manager's last reading of the set
};

}  // namespace ls
