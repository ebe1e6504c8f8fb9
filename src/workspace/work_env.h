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

struct WorkEnv {
  std::string workDir;
  LogSink log;                   // one line to the page's log
  const Clock* clock = nullptr;  // dates of saved records; system clock when absent
  HttpClient* http = nullptr;    // outside services; absent where a feature makes its own
  Shell* shell = nullptr;        // dialogs and window; absent without a window

  void logf(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  std::chrono::system_clock::time_point now() const;
  std::string today() const;  // local date, YYYY-MM-DD
  // config.json of the work directory, read afresh.
  Config config() const { return loadConfig(workDir); }
};

}  // namespace ls
