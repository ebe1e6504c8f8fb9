#pragma once
// What a feature is handed to do its work: the work directory, the log, and
// the platform behind small interfaces. The backend object makes one per
// operation (the work directory can change between calls); a test builds one
// around a temporary folder, a recorded log and fakes.

#include <chrono>
#include <functional>
#include <string>

#include "common/log_sink.h"
#include "workspace/config.h"

namespace ls {

class Clock;
class HttpClient;
class Shell;

// How far a long step has come: `done` of `total` units of `label` ("下载"
// counts files); total 0 while the amount is not known yet.
using ProgressSink = std::function<void(const std::string& label, int done, int total)>;

struct WorkEnv {
  std::string workDir;
  LogSink log;                   // one line to the page's log
  const Clock* clock = nullptr;  // dates of saved records; system clock when absent
  HttpClient* http = nullptr;    // outside services; absent where a feature makes its own
  Shell* shell = nullptr;        // dialogs and window; absent without a window
  ProgressSink progress{};       // absent where nobody follows the step

  void logf(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  void reportProgress(const std::string& label, int done, int total) const {
    if (progress) progress(label, done, total);
  }
  std::chrono::system_clock::time_point now() const;
  std::string today() const;  // local date, YYYY-MM-DD
  // config.json of the work directory, read afresh.
  Config config() const { return loadConfig(workDir); }
};

}  // namespace ls
