#pragma once
// The desktop window: GTK 3 with a WebKitGTK view showing the served page.
// Shell calls arrive on the server's threads and are carried out on GTK's
// main thread.

#include <memory>
#include <string>

#include "clipboard/clipboard_source.h"
#include "common/shell.h"

typedef struct _GtkWidget GtkWidget;

namespace ls {

class GtkShell : public Shell {
 public:
  // Creates the window (title, size, background) showing `url`; call on the
  // GTK main thread after gtk_init.
  explicit GtkShell(const std::string& url);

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

  // Runs GTK's main loop until the window closes.
  void run();

  // GTK's clipboard, read on GTK's main thread every 500 ms: for desktops
  // without an X display, where only a focused window may read it.
  std::unique_ptr<ClipboardSource> clipboardSource();

 private:
  std::optional<std::vector<std::string>> runChooser(int action, const std::string& title,
                                                     const std::string& defaultDir, const FileFilter* filter,
                                                     bool multiple);
  GtkWidget* window_ = nullptr;
};

}  // namespace ls
