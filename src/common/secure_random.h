#pragma once
#include <cstddef>
#include <string>

namespace ls {

// Fills `out` from the operating system's secure random source; false when
// the source fails.
bool secureRandomBytes(void* out, size_t n);

// `n` secure random bytes as lower-case hexadecimal, or an empty text when
// the source fails.
std::string secureRandomHex(size_t n);

}  // namespace ls
