#pragma once
// What the translation code needs from the backend object. Bodies of the
// background tasks take it instead of the object, so a test can build one
// around a temporary folder and a recorded log.

#include <functional>
#include <string>

namespace ls {

class App;
class Clock;

using LogSink = std::function<void(const std::string&)>;

struct WorkEnv {
  std::string workDir;
  LogSink log;                   // one line to the page's log
  const Clock* clock = nullptr;  // dates of saved records; system clock when absent

  void logf(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  std::string today() const;  // local date, YYYY-MM-DD
};

// The work directory, log and clock of the backend object.
WorkEnv workEnvOf(App& app);

}  // namespace ls
