/*
 * Calls getrandom until n bytes are in, since one call can be interrupted by a signal or deliver
 * fewer.
 */
#include "common/secure_random.h"

#include <cerrno>
#include <sys/random.h>

namespace ls {

bool secureRandomBytes(void* out, size_t n) {
  auto* p = static_cast<unsigned char*>(out);
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::getrandom(p + got, n - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(r);
  }
  return true;
}

}  // namespace ls
