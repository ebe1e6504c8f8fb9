#include "app/app.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/events.h"
#include "app/paths.h"
#include "app/settings.h"
#include "app/shell.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/http.h"
#include "common/json_form.h"
#include "common/text.h"

namespace ls {

App::App(AppPlatform platform, std::shared_ptr<priceCache> cache)
    : taskBodies(defaultTaskBodies()), priceCacheRef(std::move(cache)), platform_(platform) {
  if (!platform_.clock) {
    ownClock_ = std::make_unique<SystemClock>();
    platform_.clock = ownClock_.get();
  }
  if (!platform_.http) {
    ownHttp_ = makeCurlHttpClient();
    platform_.http = ownHttp_.get();
  }
}

App::~App() {
  joinTask();
  if (clipMonitorStop) clipMonitorStop();
}

static std::string programDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path().string();
  return std::filesystem::current_path(ec).string();
}

void App::startup(const std::string& exeDir, const std::string& workDirOverride) {
  exeDir_ = exeDir.empty() ? programDir() : exeDir;
  const SettingsLocation loc = settingsLocation(exeDir_);
  setBaseDir(loc.defaultWorkDir);
  if (!workDirOverride.empty()) {
    // A work directory given for one run is not remembered, and neither is
    // a folder chosen during that run.
    setBaseDir(workDirOverride);
    rememberWorkDir_ = false;
    return;
  }
  if (auto dir = readWorkDirSetting(loc.settingsFile)) setBaseDir(*dir);
}

std::optional<std::string> App::pickFolder(const char* title) {
  if (!shell()) throw UserError("没有可用的窗口，无法打开目录选择框");
  try {
    auto chosen = shell()->pickFolder(title, "");
    if (chosen && chosen->empty()) chosen.reset();
    return chosen;
  } catch (const ShellError& e) {
    throw UserError(e.what());
  }
}

std::string App::baseDir() const {
  std::lock_guard<std::mutex> lock(baseDirMu_);
  return baseDir_;
}

void App::setBaseDir(const std::string& dir) {
  std::lock_guard<std::mutex> lock(baseDirMu_);
  baseDir_ = dir;
}

Config App::loadConfig() const { return ls::loadConfig(baseDir()); }
Status App::saveConfig(const Config& c) const { return ls::saveConfig(baseDir(), c); }
std::string App::sourceFilterDir() const { return ls::sourceFilterDir(baseDir(), loadConfig()); }
std::string App::outputFilterDir() const { return ls::outputFilterDir(baseDir(), loadConfig()); }
std::string App::annotationFilePath() const { return ls::annotationFilePath(baseDir(), loadConfig()); }
std::string App::filterPrefix() const { return ls::filterPrefix(loadConfig()); }
std::string App::getGameDir() const { return ls::getGameDir(loadConfig()); }

void App::setGameDir(const std::string& folder) {
  Config c = loadConfig();
  if (isPoe2(c)) c.gameDirs.poe2 = folder;
  else c.gameDirs.poe1 = folder;
  c.gameDirectory.clear();
  (void)saveConfig(c);
}

void App::emit(const std::string& name, const std::string& jsonArg) {
  if (platform_.events) platform_.events->emit(name, jsonArg);
}

void App::log(const std::string& line) { emit("log", toCompactJson(Json(line))); }

void App::logf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string out = vstrprintf(fmt, ap);
  va_end(ap);
  log(out);
}

}  // namespace ls
