// Window and work-directory operations of the backend object.
#include "app/app.h"
#include "app/paths.h"
#include "app/settings.h"
#include "app/shell.h"
#include "common/files.h"
#include "common/status.h"

namespace ls {

std::string App::GetBaseDir() { return baseDir(); }

std::string App::SelectWorkDir() {
  auto chosen = pickFolder("选择工作目录");
  // With no folder chosen, the current directory stays and is returned.
  if (!chosen) return baseDir();
  setBaseDir(*chosen);
  // Unless rememberWorkDir_ is set, the choice goes only to setBaseDir and no setting is written.
  if (rememberWorkDir_) writeWorkDirSetting(settingsLocation(exeDir()).settingsFile, *chosen);
  return *chosen;
}

void App::OpenOutputDir() {
  const std::string dir = outputFilterDir();
  (void)makeDirs(dir);
  if (shell()) shell()->openWithDefault(dir);
}

void App::SetAlwaysOnTop(bool on) {
  if (shell()) shell()->setAlwaysOnTop(on);
}

void App::WindowMinimise() {
  if (!shell()) return;
  shell()->minimiseWindow();
  // The item lookup pins the window on top; minimising drops that pin, so the window is not still
  // on top when restored.
  shell()->setAlwaysOnTop(false);
}

}  // namespace ls
