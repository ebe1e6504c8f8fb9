/*
 * Turns random bytes into hexadecimal rule IDs, one at a time or in a batch, and falls back to a
 * fixed ID when the source fails.
 */
#include "filter/rule_id.h"

#include <memory>

#include "common/secure_random.h"

namespace ls {
namespace {

std::string hexID(const unsigned char* b) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id(8, '0');
  for (int i = 0; i < 4; ++i) {
    // High half first: the byte 0x3f becomes "3f".
    id[2 * i] = kHex[b[i] >> 4];
    id[2 * i + 1] = kHex[b[i] & 0xF];
  }
  return id;
}

}  // namespace

std::string generateRuleID(RandomSource source) {
  if (!source) source = secureRandomBytes;
  unsigned char b[4];
  if (!source(b, sizeof b)) return kFallbackRuleID;
  return hexID(b);
}

std::vector<std::string> generateRuleIDs(size_t n, RandomSource source) {
  if (!source) source = secureRandomBytes;
  std::vector<std::string> ids;
  ids.reserve(n);
  // An empty batch does not touch the source.
  if (n == 0) return ids;
  auto bytes = std::make_unique_for_overwrite<unsigned char[]>(4 * n);
  if (!source(bytes.get(), 4 * n)) {
    // One failed read gives all `n` rules the same fallback ID; no bytes of the buffer are used.
    ids.assign(n, kFallbackRuleID);
    return ids;
  }
  // ID i is made from bytes 4i to 4i + 3.
  for (size_t i = 0; i < n; ++i) ids.push_back(hexID(bytes.get() + 4 * i));
  return ids;
}

}  // namespace ls
