/*
 * Formats task log lines and builds a WorkEnv whose log and clock refer to the App, which must
 * therefore outlive it.
 */
#include "translate/work_env.h"

#include <cstdarg>
#include <cstdio>

#include "app/app.h"
#include "common/clock.h"

namespace ls {

void WorkEnv::logf(const char* fmt, ...) const {
  if (!log) return;
  va_list ap;
  va_start(ap, fmt);
  // The measuring pass uses up ap, so the pass that writes the text needs a copy of its own.
  va_list ap2;
  va_copy(ap2, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, ap2);
  va_end(ap2);
  log(out);
}

std::string WorkEnv::today() const {
  return localDate(clock ? clock->now() : std::chrono::system_clock::now());
}

WorkEnv workEnvOf(App& app) {
  return WorkEnv{app.baseDir(), [&app](const std::string& line) { app.log(line); }, &app.clock()};
}

}  // namespace ls
