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
  if (!shell()) throw UserError("没有可用的窗口，无法打开目录选择框");
  std::optional<std::string> chosen;
  try {
    chosen = shell()->pickFolder("选择工作目录", "");
  } catch (const ShellError& e) {
    throw UserError(e.what());
  }
  if (!chosen || chosen->empty()) return baseDir();
  setBaseDir(*chosen);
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
  shell()->setAlwaysOnTop(false);
}

}  // namespace ls
