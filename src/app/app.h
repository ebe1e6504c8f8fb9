#pragma once
// The backend object. Every operation the page can call is a public method
// named as the page calls it; the binding table lists them (bindings.cpp).
// Methods of one feature are defined in that feature's folder.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/config.h"
#include "app/status_info.h"
#include "app/tasks.h"

namespace ls {

class Shell;
class EventSink;
class Clock;
class HttpClient;
struct astEditorState;
class priceCache;

// What the entry hands to the object: the platform behind small interfaces.
struct AppPlatform {
  Shell* shell = nullptr;        // dialogs and window; may be absent in tests
  EventSink* events = nullptr;   // "log", "done", "overlay-item"
  const Clock* clock = nullptr;  // defaults to the system clock
  HttpClient* http = nullptr;    // defaults to the libcurl client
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
  // nothing is written.
  void startup(const std::string& exeDir = "", const std::string& workDirOverride = "");

  // ---- Window and work directory ----
  std::string GetBaseDir();
  std::string SelectWorkDir();
  void OpenOutputDir();
  void SetAlwaysOnTop(bool on);
  void WindowMinimise();

  // ---- Workspace configuration ----
  StatusInfo GetStatus();
  GameProfile GetActiveProfile();
  void UpdateActiveProfile(const GameProfile& profile);
  std::string GetGameVersion();
  void SetGameVersion(const std::string& version);
  std::string GetLanguage();
  void SetLanguage(const std::string& language);
  std::string SetGameDir();

  // ---- Rule style view ----
  // The default style when no filter is loaded or `index` is not a rule.
  struct RuleStyle EditorGetRuleStyle(int index);

  // ---- Background tasks ----
  void RunAll();
  bool IsRunning();
  void CancelRunning();
  void DownloadFilters(bool force, const std::string& tag);
  void FetchMapping(bool force);
  void TranslateFilters(bool dryRun);
  void PriceRefreshGlobalDB(const std::string& league, int game);

  // ---- Editor ----
  // Editor state and journal (editor/file_ops.cpp, journal_ops.cpp). Each
  // holds App.mu for its whole run; loading reads and parses without it.
  // Null (nullopt) when the output folder holds no filter.
  std::optional<std::vector<std::string>> EditorAvailableFilters();
  void EditorLoadFilter(const std::string& name);
  // The chosen file's base name; "" when the dialog was cancelled.
  std::string EditorOpenFilterFile();
  struct EditorStats EditorGetStats();
  // The undone entry's description.
  std::string EditorUndo();
  void EditorSave();
  // The other language's item names and tag translations (editor/alt_language.cpp).
  struct AltLanguageData loadAltLanguageData();
  // Rule style edits (editor/style_edit_ops.cpp).
  struct PatchResult EditorUpdateRulePatch(const std::string& id, const std::string& patch);
  void EditorUpdateColor(int index, const std::string& kind, int r, int g, int b, int a);
  void EditorUpdateFontSize(int index, int size);
  void EditorUpdateSound(int index, int sound, int volume);
  void EditorUpdateCustomSound(int index, const std::string& file);
  void EditorUpdateEffect(int index, const std::string& color, bool temp);
  void EditorUpdateMinimapIcon(int index, int size, const std::string& color, const std::string& shape);
  // Category views and tier list (editor/category_*, editor/tier_list*): read
  // only; null lists when no filter is loaded or nothing is found.
  std::vector<struct catDef> getActiveCategories() const;  // the game version's table, copied
  std::optional<std::vector<struct CategoryInfo>> EditorGetCategories();
  std::optional<std::vector<struct CategoryTreeNode>> EditorGetCategoryTree();
  // `categoryOrText`: a category name, else a text searched in the rules' tags.
  std::optional<std::vector<struct EditorRule>> EditorGetRules(const std::string& categoryOrText,
                                                               const std::string& tierOp, int tierValue,
                                                               const std::string& ilvlOp, int ilvlValue);
  std::string EditorGetRuleContent(int index);
  std::optional<std::vector<struct ChangeInfo>> EditorGetChanges();
  std::optional<std::vector<struct TierListTier>> EditorGetTierList(const std::string& category);

  // ---- Acquisition ----
  // Copies the chosen .filter files into the source folder; the names copied.
  std::optional<std::vector<std::string>> ImportLocalFilters();
  // Copies the output folder's filters into the game's folder; that folder.
  std::string ExportToGame();

  // ---- Translation and mapping ----
  // Mapping manager; the records are in translate/mapping_records.h.
  std::vector<struct MappingCategoryInfo> GetMappingCategories();
  std::vector<struct MappingItem> GetMappingItems(const std::string& category);
  void SaveMappingItem(const std::string& category, const std::string& en, const std::string& cn);
  void DeleteMappingItem(const std::string& category, const std::string& en);
  // Null (nullopt) when the query is empty or nothing matches.
  std::optional<std::vector<struct MappingItem>> SearchMapping(const std::string& query);
  // Copies the annotation files that ship with the program into the work
  // directory where it has none; a file already there is never replaced.
  void ensureAnnotationFiles();

  // ---- Prices ----

  // ---- Clipboard lookup ----
  bool GetOverlayEnabled();
  void SetOverlayEnabled(bool on);

  // ---- Internal operations used across features ----
  const std::string& exeDir() const { return exeDir_; }
  std::string baseDir() const;
  void setBaseDir(const std::string& dir);
  Config loadConfig() const;
  Status saveConfig(const Config& c) const;
  std::string sourceFilterDir() const;
  std::string outputFilterDir() const;
  std::string annotationFilePath() const;
  std::string filterPrefix() const;
  std::string getGameDir() const;
  void setGameDir(const std::string& folder);

  // One line to the page's log.
  void log(const std::string& line);
  void logf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // Raises a named event whose argument is already JSON text.
  void emit(const std::string& name, const std::string& jsonArg);

  Shell* shell() const { return platform_.shell; }
  const Clock& clock() const { return *platform_.clock; }
  HttpClient& http() const { return *platform_.http; }

  // Admits a background task or throws "有任务正在执行中"; the task runs
  // `body` on its own thread, then clears `running` and raises "done".
  void startTask(const std::string& name, std::function<void(const CancelToken&)> body);
  // Cancels a running task and waits for its thread (shut-down, tests).
  void joinTask();
  TaskBodies taskBodies;

  // Guards running, cancelFn and astState.
  std::mutex mu;
  bool running = false;
  std::function<void()> cancelFn;
  std::shared_ptr<astEditorState> astState;
  std::shared_ptr<priceCache> priceCacheRef;
  bool overlayEnabled = false;
  std::function<void()> clipMonitorStop;

 private:
  AppPlatform platform_;
  // The folder picker with no default folder; nothing when cancelled.
  // Throws UserError with the picker's error text.
  std::optional<std::string> pickFolder(const char* title);
  void runSingleStep(const std::string& name, std::function<Status(const CancelToken&)> body);
  void launchTask(std::function<void()> fn);
  void finishTask(const std::string& name);
  std::mutex taskThreadMu_;
  std::thread taskThread_;
  std::unique_ptr<Clock> ownClock_;
  std::unique_ptr<HttpClient> ownHttp_;
  std::string exeDir_;
  bool rememberWorkDir_ = true;  // false when the command line chose the work directory
  mutable std::mutex baseDirMu_;  // baseDir can change while other calls read it
  std::string baseDir_;
};

}  // namespace ls
