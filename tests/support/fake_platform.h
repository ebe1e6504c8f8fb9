#pragma once
// In-memory stand-ins for the window shell and the page's event stream.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/events.h"
#include "common/shell.h"

namespace ls::test {

// Answers dialogs from a queue and records window calls.
class FakeShell : public Shell {
 public:
  struct Answer {
    bool fail = false;  // throw ShellError
    std::optional<std::vector<std::string>> paths;  // nullopt: cancelled
  };
  void answerFolder(std::optional<std::string> p) {
    answers.push_back({false, p ? std::optional<std::vector<std::string>>({*p}) : std::nullopt});
  }
  void answerFiles(std::optional<std::vector<std::string>> p) { answers.push_back({false, std::move(p)}); }
  void answerFailure() { answers.push_back({true, std::nullopt}); }

  std::optional<std::string> pickFolder(const std::string& title, const std::string& defaultDir) override;
  std::optional<std::string> openFile(const std::string& title, const std::string& defaultDir,
                                      const FileFilter& filter) override;
  std::optional<std::vector<std::string>> openFiles(const std::string& title, const std::string& defaultDir,
                                                    const FileFilter& filter) override;
  void showWindow() override { calls.push_back("show"); }
  void minimiseWindow() override { calls.push_back("minimise"); }
  void setAlwaysOnTop(bool on) override {
    alwaysOnTop = on;
    calls.push_back(on ? "ontop:1" : "ontop:0");
  }
  bool openWithDefault(const std::string& target) override {
    calls.push_back("open:" + target);
    return opens;
  }

  std::deque<Answer> answers;
  std::vector<std::string> calls;
  std::vector<std::string> dialogTitles;
  bool alwaysOnTop = false;
  bool opens = true;  // whether a default program takes what openWithDefault gets

 private:
  Answer next(const std::string& title);
};

// Records every event; thread-safe.
class RecordingEvents : public EventSink {
 public:
  void emit(const std::string& name, const std::string& jsonArg) override;
  std::vector<std::pair<std::string, std::string>> events() const;
  // The texts of all "log" events, decoded.
  std::vector<std::string> logLines() const;
  void clear();
  // Waits until `count` events named `name` have been raised; false on time-out.
  bool waitFor(const std::string& name, size_t count = 1,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::vector<std::pair<std::string, std::string>> events_;
};

}  // namespace ls::test
