#pragma once
// The desktop shell on Windows: the page runs in a browser's app window, so
// the window calls act on that browser process's window, and the dialogs
// are the system's, owned by it.

#ifdef _WIN32
#include <windows.h>

#include <atomic>

#include "common/shell.h"

namespace ls {

class WinShell final : public Shell {
 public:
  // `browserPid`: the process showing the page; 0 until it is started.
  explicit WinShell(DWORD browserPid = 0) : browserPid_(browserPid) {}
  void setBrowserProcess(DWORD pid) { browserPid_ = pid; }

  std::optional<std::string> pickFolder(const std::string& title, const std::string& defaultDir) override;
  std::optional<std::string> openFile(const std::string& title, const std::string& defaultDir,
                                      const FileFilter& filter) override;
  std::optional<std::vector<std::string>> openFiles(const std::string& title, const std::string& defaultDir,
                                                    const FileFilter& filter) override;
  bool confirm(const std::string& title, const std::string& message) override;
  void showWindow() override;
  void minimiseWindow() override;
  void setAlwaysOnTop(bool on) override;
  bool openWithDefault(const std::string& target) override;

  // The browser's visible top-level window, or null while it has none.
  HWND browserWindow() const;

 private:
  std::atomic<DWORD> browserPid_;
};

}  // namespace ls
#endif
