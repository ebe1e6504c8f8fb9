/*
 * Answers dialogs without showing any. ScriptedShell turns a JSON list into a queue once, and each
 * dialog call takes the front entry through next(), so the answers must stand in the order the
 * dialogs open. Its window calls go on to the shell given as `window`, or do nothing without one.
 * HeadlessShell has no queue: its dialogs throw ShellError.
 */
#include "app/scripted_shell.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace ls {

static constexpr const char* kNoWindow = "浏览器模式下无法弹出选择框，请在桌面上启动 Lootsmith 窗口后再操作";

ScriptedShell::ScriptedShell(const std::string& answersJson, Shell* window) : window_(window) {
  // With exceptions switched off, parse() gives a discarded value for broken JSON, so bad syntax
  // and a value that is no list end in the same message.
  auto j = nlohmann::json::parse(answersJson, nullptr, false);
  if (j.is_discarded() || !j.is_array()) throw std::invalid_argument("dialog answers must be a JSON list");
  // For example, ["/a", true, null] queues {"/a"}, {"yes"} and an empty optional.
  for (const auto& a : j) {
    if (a.is_null()) {
      answers_.emplace_back(std::nullopt);
    } else if (a.is_string()) {
      answers_.emplace_back(std::vector<std::string>{a.get<std::string>()});
    } else if (a.is_boolean()) {
      // A question answered: "go ahead" as a one-element list, "cancel" as a cancel.
      if (a.get<bool>()) answers_.emplace_back(std::vector<std::string>{"yes"});
      else answers_.emplace_back(std::nullopt);
    } else if (a.is_array()) {
      std::vector<std::string> files;
      for (const auto& f : a) {
        if (!f.is_string()) throw std::invalid_argument("dialog answers: a file list holds only texts");
        files.push_back(f.get<std::string>());
      }
      // An empty list is queued as a list without files, not as a cancel: openFiles returns it as
      // it is, while pickFolder and openFile treat it as cancelled and confirm as a no.
      answers_.emplace_back(std::move(files));
    } else {
      throw std::invalid_argument("dialog answers: each answer is a text, a list of texts, true, false or null");
    }
  }
}

std::optional<std::vector<std::string>> ScriptedShell::next() {
  // The lock keeps dialogs opened on different threads from taking the same answer.
  std::lock_guard<std::mutex> lock(mu_);
  // Running out is an error rather than a cancel, so a list that is too short shows up.
  if (answers_.empty()) throw ShellError("没有更多预设的对话框答案");
  auto a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

std::optional<std::string> ScriptedShell::pickFolder(const std::string&, const std::string&) {
  auto a = next();
  if (!a || a->empty()) return std::nullopt;
  return a->front();
}

std::optional<std::string> ScriptedShell::openFile(const std::string&, const std::string&, const FileFilter&) {
  auto a = next();
  if (!a || a->empty()) return std::nullopt;
  return a->front();
}

std::optional<std::vector<std::string>> ScriptedShell::openFiles(const std::string&, const std::string&,
                                                                 const FileFilter&) {
  return next();
}

// An answer with at least one element means yes, so a path counts as well as true.
bool ScriptedShell::confirm(const std::string&, const std::string&) {
  auto a = next();
  return a && !a->empty();
}

void ScriptedShell::showWindow() {
  if (window_) window_->showWindow();
}
void ScriptedShell::minimiseWindow() {
  if (window_) window_->minimiseWindow();
}
void ScriptedShell::setAlwaysOnTop(bool on) {
  if (window_) window_->setAlwaysOnTop(on);
}
bool ScriptedShell::openWithDefault(const std::string& target) {
  return window_ && window_->openWithDefault(target);
}

std::optional<std::string> HeadlessShell::pickFolder(const std::string&, const std::string&) {
  throw ShellError(kNoWindow);
}
std::optional<std::string> HeadlessShell::openFile(const std::string&, const std::string&, const FileFilter&) {
  throw ShellError(kNoWindow);
}
std::optional<std::vector<std::string>> HeadlessShell::openFiles(const std::string&, const std::string&,
                                                                 const FileFilter&) {
  throw ShellError(kNoWindow);
}
bool HeadlessShell::confirm(const std::string&, const std::string&) { throw ShellError(kNoWindow); }
// Opening a path needs no window, so it is still tried where the dialogs throw.
bool HeadlessShell::openWithDefault(const std::string& target) { return openWithDefaultProgram(target); }

}  // namespace ls
