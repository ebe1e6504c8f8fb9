#pragma once
// The desktop shell as the backend sees it: dialogs, window state and the
// system's default handler. The window implementation runs these on its own
// UI thread; tests and serve mode use other implementations.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ls {

// One file-type filter of an open dialog, e.g. {"过滤器文件 (*.filter)", "*.filter"}.
struct FileFilter {
  std::string displayName;
  std::string pattern;
};

// A dialog that could not be shown; its text reaches the page.
class ShellError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Each dialog returns nothing when the user cancels and throws ShellError
  // when it cannot be shown. An empty default folder means none.
  virtual std::optional<std::string> pickFolder(const std::string& title, const std::string& defaultDir) = 0;
  virtual std::optional<std::string> openFile(const std::string& title, const std::string& defaultDir,
                                              const FileFilter& filter) = 0;
  virtual std::optional<std::vector<std::string>> openFiles(const std::string& title, const std::string& defaultDir,
                                                            const FileFilter& filter) = 0;
  // A question with the answers "go ahead" (true) and "cancel" (false,
  // also when the user closes it). A shell without a way to ask throws
  // ShellError.
  virtual bool confirm(const std::string& title, const std::string& message) {
    (void)title;
    (void)message;
    throw ShellError("无法弹出确认框");
  }
  virtual void showWindow() = 0;
  virtual void minimiseWindow() = 0;
  virtual void setAlwaysOnTop(bool on) = 0;
  // Opens a path or web address with the system's default handler; false
  // when none took it (no file manager, no handler for the address).
  virtual bool openWithDefault(const std::string& target) = 0;
};

}  // namespace ls
