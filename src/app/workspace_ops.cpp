// Configuration, version, language and status operations of the backend object.
#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/paths.h"
#include "app/shell.h"
#include "common/files.h"
#include "common/status.h"
#include "translate/mapping_paths.h"

namespace ls {

static std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

StatusInfo App::GetStatus() {
  ensureAnnotationFiles();  // a fresh work directory gets the shipped vocabularies
  const std::string dir = baseDir();
  const Config c = ls::loadConfig(dir);
  StatusInfo s;
  s.baseDir = dir;
  s.hasConfig = pathExists(joinPath({dir, "config.json"}));
  const MappingFiles files = mappingFileNames(dir, c);
  s.hasMapping = pathExists(files.flat);
  if (auto text = readFile(files.flat)) {
    auto j = nlohmann::json::parse(*text, nullptr, false);
    bool allText = j.is_object();
    if (allText) {
      for (const auto& [k, v] : j.items()) allText = allText && v.is_string();
    }
    if (allText) s.mappingCount = static_cast<int>(j.size());
  }
  s.hasAnnotation = pathExists(ls::annotationFilePath(dir, c));
  s.filterCount = countFilterFiles(ls::sourceFilterDir(dir, c));
  s.outputCount = countFilterFiles(ls::outputFilterDir(dir, c));
  return s;
}

GameProfile App::GetActiveProfile() {
  Config c = loadConfig();
  std::string key = c.gameVersion.empty() ? "poe1" : lower(c.gameVersion);
  auto it = c.profiles.find(key);
  if (it == c.profiles.end()) it = c.profiles.find("poe1");
  return it->second;
}

void App::UpdateActiveProfile(const GameProfile& profile) {
  Config c = loadConfig();
  std::string key = c.gameVersion.empty() ? "poe1" : lower(c.gameVersion);
  c.profiles[key] = profile;
  c.filterSource.github.repo = profile.repo;
  c.filterSource.github.tag = profile.tag;
  c.strictness = profile.strictness;
  (void)saveConfig(c);
}

std::string App::GetGameVersion() {
  Config c = loadConfig();
  return c.gameVersion.empty() ? "POE1" : c.gameVersion;
}

void App::SetGameVersion(const std::string& version) {
  if (version != "POE1" && version != "POE2") throw UserError("无效的游戏版本: " + version);
  {
    std::lock_guard<std::mutex> lock(mu);
    if (running) throw UserError("有任务正在执行中，请等待完成后再切换版本");
    astState.reset();  // unsaved edits belong to the other game's filter
  }
  Config c = loadConfig();
  c.gameVersion = version;
  if (Status s = saveConfig(c); !s.ok()) throw UserError(s.error);
}

std::string App::GetLanguage() {
  Config c = loadConfig();
  return c.translation.language.empty() ? "cn" : c.translation.language;
}

void App::SetLanguage(const std::string& language) {
  if (language != "cn" && language != "tw") throw UserError("无效的语言: " + language + "（仅支持 cn / tw）");
  {
    std::lock_guard<std::mutex> lock(mu);
    if (running) throw UserError("有任务正在执行中，请等待完成后再切换语言");
  }
  Config c = loadConfig();
  c.translation.language = language;
  if (Status s = saveConfig(c); !s.ok()) throw UserError(s.error);
}

std::string App::SetGameDir() {
  auto chosen = pickFolder("选择游戏过滤器目录");
  if (!chosen) return "";
  setGameDir(*chosen);
  logf("游戏目录已设置 [%s]: %s", GetGameVersion().c_str(), chosen->c_str());
  return *chosen;
}

}  // namespace ls
