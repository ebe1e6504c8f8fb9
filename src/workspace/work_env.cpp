/*
 * Supplies logging and time to WorkEnv, doing without a log or clock when none is set.
 */
#include "workspace/work_env.h"

#include <cstdarg>

#include "common/clock.h"
#include "common/text.h"

namespace ls {

void WorkEnv::logf(const char* fmt, ...) const {
  if (!log) return;
  va_list ap;
  va_start(ap, fmt);
  std::string out = vstrprintf(fmt, ap);
  va_end(ap);
  log(out);
}

std::chrono::system_clock::time_point WorkEnv::now() const {
  return clock ? clock->now() : std::chrono::system_clock::now();
}

// Built on now(), so a clock handed in also decides the date.
std::string WorkEnv::today() const { return localDate(now()); }

}  // namespace ls
