#include "app/app.h"

#include <cstdarg>
#include <filesystem>

#include "common/clock.h"
#include "common/files.h"
#include "common/http.h"
#include "common/shell.h"
#include "common/status.h"
#include "common/text.h"
#include "translate/mapping_db.h"
#include "translate/mapping_paths.h"
#include "workspace/paths.h"
#include "workspace/settings.h"

namespace ls {

App::App(AppPlatform platform, std::shared_ptr<priceCache> cache)
    : platform_(platform),
      events_(platform.events),
      priceCacheRef_(std::move(cache)),
      editor_([this] { return env(); }),
      price_(editor_, [this] { return env(); }, priceCacheRef_),
      tasks_([this] { return env(); }, events_),
      overlay_(LookupContext{&editor_, [this](const OverlayResult& r) { events_.overlayItem(r); }, [this] { return env(); }},
               platform.clipboard) {
  tasks_.taskBodies.priceRefresh = [this](const WorkEnv& e, const std::string& league) {
    return price_.refreshGlobalDB(e, league);
  };
  if (!platform_.clock) {
    ownClock_ = std::make_unique<SystemClock>();
    platform_.clock = ownClock_.get();
  }
  if (!platform_.http) {
    ownHttp_ = makeHttpClient();
    platform_.http = ownHttp_.get();
  }
}

App::~App() { tasks_.joinTask(); }

void App::startup(const std::string& exeDir, const std::string& workDirOverride) {
  exeDir_ = exeDir.empty() ? programFolder() : exeDir;
  std::string dir;
  if (!workDirOverride.empty()) {
    // A work directory given for one run is not remembered, and neither is
    // a folder chosen during that run.
    dir = workDirOverride;
    rememberWorkDir_ = false;
  } else {
    rememberWorkDir_ = true;
    const SettingsLocation loc = settingsLocation(exeDir_);
    (void)removeInterruptedSaves(utf8FromPath(pathFromUtf8(loc.settingsFile).parent_path()), "settings.json");
    dir = readWorkDirSetting(loc.settingsFile).value_or(loc.defaultWorkDir);
  }
  setBaseDir(dir);
}

// What interrupted saves left in the folders the program writes. Only the
// work directory's own folders take any name; the work directory itself and
// the game's folders hold files of the user's, so there only the names this
// program writes are taken.
static int removeLeftoverTempFiles(const std::string& dir) {
  int n = removeInterruptedSaves(dir, "config.json");
  for (const char* game : {"poe1", "poe2"}) {
    for (const char* folder : {"source_filters", "output"}) n += removeInterruptedSaves(joinPath({dir, folder, game}), "");
    for (const char* lang : {"cn", "tw"}) {
      n += removeInterruptedSaves(joinPath({dir, "mappings", game, lang}), "");
      n += removeInterruptedSaves(joinPath({dir, "annotations", game, lang}), "");
    }
  }
  const Config c = loadConfig(dir);
  for (const std::string& game : {c.gameDirs.poe1, c.gameDirs.poe2, c.gameDirectory}) {
    if (game.empty()) continue;
    n += removeInterruptedSaves(game, ".filter");
    n += removeInterruptedSaves(game, ".filter.bak");
  }
  return n;
}

void App::setBaseDir(const std::string& dir) {
  {
    std::lock_guard<std::mutex> lock(baseDirMu_);
    baseDir_ = dir;
  }
  // Done once per work directory taken into use, so that reads never write:
  // an older mapping set is moved to where this version looks for it. The
  // shipped vocabularies are read from the program itself, so a fresh folder
  // gets nothing before the player's first action.
  const LogSink logLine = [this](const std::string& line) { log(line); };
  if (const int n = removeLeftoverTempFiles(dir); n > 0) logf("已清理中断的保存留下的临时文件 %d 个", n);
  moveOlderMappingSets(dir, logLine);
  (void)repairFlatMappings(dir, logLine);
}

std::string App::baseDir() const {
  std::lock_guard<std::mutex> lock(baseDirMu_);
  return baseDir_;
}

WorkEnv App::env() const {
  return WorkEnv{baseDir(), [this](const std::string& line) { log(line); }, platform_.clock, platform_.http,
                 platform_.shell};
}

std::optional<std::string> App::pickFolder(const char* title) {
  if (!platform_.shell) throw UserError("没有可用的窗口，无法打开目录选择框");
  try {
    std::optional<std::string> chosen = platform_.shell->pickFolder(title, "");
    if (!chosen || chosen->empty()) return std::nullopt;
    return chosen;
  } catch (const ShellError& e) {
    throw UserError(e.what());
  }
}

void App::log(const std::string& line) const { events_.log(line); }

void App::logf(const char* fmt, ...) const {
  va_list ap;
  va_start(ap, fmt);
  std::string out = vstrprintf(fmt, ap);
  va_end(ap);
  log(out);
}

}  // namespace ls
