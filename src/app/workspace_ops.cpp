// Configuration, version, language, status and window operations of the
// backend object.
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "common/files.h"
#include "common/json_form.h"
#include "common/shell.h"
#include "common/status.h"
#include "translate/mapping_manager.h"
#include "translate/mapping_paths.h"
#include "translate/shipped_annotations.h"
#include "workspace/folder_choice.h"
#include "workspace/paths.h"
#include "workspace/settings.h"

namespace ls {

// A write's failure becomes the operation's error.
static void saved(const Status& s) {
  if (!s.ok()) throw UserError("保存失败: " + s.error);
}

StatusInfo App::GetStatus() {
  const std::string dir = baseDir();
  const Config c = loadConfig(dir);
  StatusInfo s;
  s.baseDir = dir;
  s.hasConfig = pathExists(joinPath({dir, "config.json"}));
  const MappingFiles files = mappingFileNames(dir, c);
  s.hasMapping = pathExists(files.flat);
  if (auto text = readFile(files.flat, FileKind::Mapping)) {
    const std::optional<JsonTree> j = parseJsonTree(*text);
    bool allText = j && j->is_object();
    if (allText) {
      for (const auto& [k, v] : j->items()) allText = allText && v.is_string();
    }
    if (allText) s.mappingCount = static_cast<int>(j->size());
  }
  // The merged file also holds the names the program ships (item classes and
  // the like), which neither the crawl's log nor the mapping page counts:
  // with a crawled database the count is the mapping page's, so that the
  // player sees one figure everywhere. A mapping.json without any listed
  // entries (hand-made, or beside a broken database) counts as it is.
  if (s.hasMapping) {
    int listed = 0;
    for (const MappingCategoryInfo& cat : getMappingCategories(mappings_, dir)) listed += cat.Count;
    if (listed > 0) s.mappingCount = listed;
  }
  // The program ships a vocabulary for every game and script; a file of the
  // player's own only adds to it.
  s.hasAnnotation = pathExists(annotationFilePath(dir, c)) || !shippedAnnotationText(isPoe2(c), languageOf(c) == "tw").empty();
  s.filterCount = countFilterFiles(sourceFilterDir(dir, c));
  s.outputCount = countFilterFiles(outputFilterDir(dir, c));
  return s;
}

GameProfile App::GetActiveProfile() { return activeProfile(loadConfig(baseDir())); }

void App::UpdateActiveProfile(const GameProfile& profile) {
  const std::string dir = baseDir();
  Config c = loadConfig(dir);
  c.profiles[profileKey(c)] = profile;
  c.filterSource.github.repo = profile.repo;
  c.filterSource.github.tag = profile.tag;
  c.strictness = profile.strictness;
  saved(saveConfig(dir, c, env().log));
}

std::string App::GetGameVersion() {
  Config c = loadConfig(baseDir());
  return c.gameVersion.empty() ? "POE1" : c.gameVersion;
}

void App::SetGameVersion(const std::string& version) {
  if (version != "POE1" && version != "POE2") throw UserError("无效的游戏版本: " + version);
  if (tasks_.IsRunning()) throw UserError("有任务正在执行中，请等待完成后再切换版本");
  const std::string dir = baseDir();
  Config c = loadConfig(dir);
  const bool switching = (c.gameVersion.empty() ? "POE1" : c.gameVersion) != version;
  c.gameVersion = version;
  auto commit = [&] {
    if (Status s = saveConfig(dir, c, env().log); !s.ok()) throw UserError(s.error);
  };
  if (!switching) {
    commit();  // the loaded filter belongs to this game: it and its edits stay
    return;
  }
  // The loaded filter belongs to the other game. Its unsaved edits are never
  // dropped here: the page asks the player and discards them first.
  editor_.unloadAfter(commit, "当前过滤器有未保存的修改，请先保存或放弃修改");
}

std::string App::GetLanguage() {
  Config c = loadConfig(baseDir());
  return c.translation.language.empty() ? "cn" : c.translation.language;
}

void App::SetLanguage(const std::string& language) {
  if (language != "cn" && language != "tw") throw UserError("无效的语言: " + language + "（仅支持 cn / tw）");
  if (tasks_.IsRunning()) throw UserError("有任务正在执行中，请等待完成后再切换语言");
  const std::string dir = baseDir();
  Config c = loadConfig(dir);
  c.translation.language = language;
  if (Status s = saveConfig(dir, c, env().log); !s.ok()) throw UserError(s.error);
  // The loaded filter follows at once, edits and undo kept: the editor, the
  // lookups of copied items and the overlay show one script.
  editor_.relabel();
}

bool App::GetForceUpdate() { return loadConfig(baseDir()).forceUpdate; }

void App::SetForceUpdate(bool on) {
  const std::string dir = baseDir();
  Config c = loadConfig(dir);
  c.forceUpdate = on;
  if (Status s = saveConfig(dir, c, env().log); !s.ok()) throw UserError(s.error);
}

std::string App::SetGameDir() {
  auto chosen = pickFolder("选择游戏过滤器目录");
  if (!chosen) return "";
  if (Status s = checkChosenFolder("游戏目录", *chosen); !s.ok()) throw UserError(s.error);
  saved(setGameDir(baseDir(), *chosen, env().log));
  logf("游戏目录已设置 [%s]: %s", GetGameVersion().c_str(), chosen->c_str());
  return *chosen;
}

std::string App::GetGameDir() { return getGameDir(loadConfig(baseDir())); }

std::string App::GetBaseDir() { return baseDir(); }

std::string App::SelectWorkDir() {
  auto chosen = pickFolder("选择工作目录");
  if (!chosen) return baseDir();
  if (Status s = checkChosenFolder("工作目录", *chosen); !s.ok()) throw UserError(s.error);
  // Remembered first: a choice that would be forgotten at the next start is
  // refused whole.
  if (rememberWorkDir_) saved(writeWorkDirSetting(settingsLocation(exeDir_).settingsFile, *chosen, env().log));
  setBaseDir(*chosen);
  return *chosen;
}

std::string App::OpenOutputDir() {
  const std::string dir = outputFilterDir(baseDir(), loadConfig(baseDir()));
  if (Status s = makeDirs(dir); !s.ok()) throw UserError("无法创建输出目录: " + s.error);
  if (platform_.shell && platform_.shell->openWithDefault(dir)) return "";
  return dir;
}

void App::SetAlwaysOnTop(bool on) {
  if (platform_.shell) platform_.shell->setAlwaysOnTop(on);
}

void App::WindowMinimise() {
  if (!platform_.shell) return;
  platform_.shell->minimiseWindow();
  platform_.shell->setAlwaysOnTop(false);
}

void App::PageShown(int paintMs) {
  if (pageShown_.exchange(true)) return;
  if (platform_.firstPaint) platform_.firstPaint(paintMs);
}

}  // namespace ls
