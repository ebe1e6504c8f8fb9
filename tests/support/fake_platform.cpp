/*
 * Stands in for the platform's dialogs and event sink: dialogs take their answers from a queue
 * filled beforehand, and events are stored for tests to wait on or read back. mu_ guards the
 * events, so they may be emitted from other threads; the dialog queue has no lock.
 */
#include "support/fake_platform.h"

#include <nlohmann/json.hpp>

namespace ls::test {

FakeShell::Answer FakeShell::next(const std::string& title) {
  // Recorded before anything can throw, so failed dialogs leave their title too.
  dialogTitles.push_back(title);
  if (answers.empty()) throw ShellError("no dialog answer queued");
  Answer a = answers.front();
  // Popped before the failure check: a failing answer is used up as well.
  answers.pop_front();
  if (a.fail) throw ShellError("dialog failed");
  return a;
}

std::optional<std::string> FakeShell::pickFolder(const std::string& title, const std::string&) {
  auto a = next(title);
  if (!a.paths || a.paths->empty()) return std::nullopt;
  return a.paths->front();
}

std::optional<std::string> FakeShell::openFile(const std::string& title, const std::string&, const FileFilter&) {
  auto a = next(title);
  if (!a.paths || a.paths->empty()) return std::nullopt;
  return a.paths->front();
}

std::optional<std::vector<std::string>> FakeShell::openFiles(const std::string& title, const std::string&,
                                                             const FileFilter&) {
  return next(title).paths;
}

void RecordingEvents::emit(const std::string& name, const std::string& jsonArg) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    events_.emplace_back(name, jsonArg);
  }
  cv_.notify_all();
}

bool RecordingEvents::waitFor(const std::string& name, size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  // Counts events already stored, so one emitted before the call satisfies it at once; a timeout
  // gives false.
  return cv_.wait_for(lock, timeout, [&] {
    size_t n = 0;
    for (const auto& e : events_) n += e.first == name;
    return n >= count;
  });
}

std::vector<std::pair<std::string, std::string>> RecordingEvents::events() const {
  std::lock_guard<std::mutex> lock(mu_);
  return events_;
}

std::vector<std::string> RecordingEvents::logLines() const {
  std::vector<std::string> out;
  for (const auto& [name, arg] : events()) {
    // The argument of a "log" event must be a JSON string, otherwise this throws.
    if (name == "log") out.push_back(nlohmann::json::parse(arg).get<std::string>());
  }
  return out;
}

void RecordingEvents::clear() {
  std::lock_guard<std::mutex> lock(mu_);
  events_.clear();
}

}  // namespace ls::test
