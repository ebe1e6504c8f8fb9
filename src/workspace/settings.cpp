#include "workspace/settings.h"

#include <cstdlib>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "common/files.h"
#include "common/json_form.h"

namespace ls {
namespace {

std::string userFolder(const char* xdgVar, const char* fallbackUnderHome) {
  const char* xdg = std::getenv(xdgVar);
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  return joinPath({home ? home : "/tmp", fallbackUnderHome});
}

}  // namespace

SettingsLocation settingsLocation(const std::string& exeDir) {
  if (::access(exeDir.c_str(), W_OK) == 0) return {joinPath({exeDir, "settings.json"}), exeDir};
  const std::string configDir = joinPath({userFolder("XDG_CONFIG_HOME", ".config"), "lootsmith"});
  const std::string dataDir = joinPath({userFolder("XDG_DATA_HOME", ".local/share"), "lootsmith"});
  (void)makeDirs(configDir);
  (void)makeDirs(dataDir);
  return {joinPath({configDir, "settings.json"}), dataDir};
}

std::optional<std::string> readWorkDirSetting(const std::string& settingsFile) {
  auto text = readFile(settingsFile);
  if (!text) return std::nullopt;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  for (const auto& [k, v] : j.items()) {
    if (!v.is_string()) return std::nullopt;  // must be an object of texts
  }
  auto it = j.find("work_directory");
  if (it == j.end()) return std::nullopt;
  std::string dir = it->get<std::string>();
  if (dir.empty() || !isDirectory(dir)) return std::nullopt;
  return dir;
}

void writeWorkDirSetting(const std::string& settingsFile, const std::string& dir) {
  Json j = Json::object();
  j["work_directory"] = dir;
  (void)writeJSON(settingsFile, j);
}

}  // namespace ls
