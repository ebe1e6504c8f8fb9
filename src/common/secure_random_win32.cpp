/*
 * Fills the buffer in chunks of at most 1 GiB, because BCryptGenRandom takes its length as a
 * 32-bit ULONG while size_t may be wider.
 */
#include <windows.h>
#include <bcrypt.h>

#include "common/secure_random.h"

namespace ls {

bool secureRandomBytes(void* out, size_t n) {
  auto* p = static_cast<unsigned char*>(out);
  while (n > 0) {
    const ULONG chunk = static_cast<ULONG>(n < (1u << 30) ? n : (1u << 30));
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, p, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) return false;
    p += chunk;
    n -= chunk;
  }
  return true;
}

}  // namespace ls
