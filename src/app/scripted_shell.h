#pragma once
// Shells for running without a window: dialogs answered from a list given on
// the command line (tests, scripted use) or refused with a clear message.

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/shell.h"

namespace ls {

class ScriptedShell : public Shell {
 public:
  // `answers`: a JSON list; a text is the chosen path, a list of texts the
  // chosen files, true or false the answer to a question, null a cancelled
  // dialog. `window`, when given, handles the
  // window calls. Throws std::invalid_argument for a malformed list.
  ScriptedShell(const std::string& answersJson, Shell* window);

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

 private:
  std::optional<std::vector<std::string>> next();
  std::mutex mu_;
  std::deque<std::optional<std::vector<std::string>>> answers_;
  Shell* window_;
};

// No window and no answers: dialogs fail with a message, window calls do
// nothing, and paths are opened with the desktop's default program.
class HeadlessShell : public Shell {
 public:
  std::optional<std::string> pickFolder(const std::string& title, const std::string& defaultDir) override;
  std::optional<std::string> openFile(const std::string& title, const std::string& defaultDir,
                                      const FileFilter& filter) override;
  std::optional<std::vector<std::string>> openFiles(const std::string& title, const std::string& defaultDir,
                                                    const FileFilter& filter) override;
  bool confirm(const std::string& title, const std::string& message) override;
  void showWindow() override {}
  void minimiseWindow() override {}
  void setAlwaysOnTop(bool) override {}
  bool openWithDefault(const std::string& target) override;
};

// Hands `target` to the desktop's default program without a shell parsing
// it: xdg-open on Linux, the Windows shell's "open"; false when it cannot.
bool openWithDefaultProgram(const std::string& target);

}  // namespace ls
