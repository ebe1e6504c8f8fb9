/*
 * Places settings and the default work directory beside the program when its folder is writable,
 * and otherwise in two per-user folders, which it tries to create.
 */
#include <cstdlib>
#include <unistd.h>

#include "common/files.h"
#include "workspace/settings.h"

namespace ls {
namespace {

std::string userFolder(const char* xdgVar, const char* fallbackUnderHome) {
  const char* xdg = std::getenv(xdgVar);
  // Only an absolute path is accepted; an unset, empty or relative value falls back to HOME, or to
  // /tmp without one.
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

}  // namespace ls
