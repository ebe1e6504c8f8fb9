/*
 * Turns n bytes drawn by secureRandomBytes into 2n hex digits, high half first: byte 0x3A becomes
 * "3a".
 */
#include "common/secure_random.h"

namespace ls {

std::string secureRandomHex(size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string bytes(n, '\0');
  if (!secureRandomBytes(bytes.data(), n)) return {};
  std::string out;
  out.reserve(2 * n);
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

}  // namespace ls
