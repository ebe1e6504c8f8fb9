#pragma once
// Rule IDs: 8 lower-case hexadecimal digits from 4 secure random bytes, first
// byte first. They live only while a document is loaded and are not checked
// for uniqueness. When the random source fails the ID is "00000000".

#include <cstddef>
#include <string>
#include <vector>

namespace ls {

inline constexpr char kFallbackRuleID[] = "00000000";

// Fills a buffer with random bytes; false when the source fails.
using RandomSource = bool (*)(void* out, size_t n);

std::string generateRuleID(RandomSource source = nullptr);

// `n` IDs from a single read of the random source (a document has hundreds
// of rules; one system call each would cost more than reading the file).
// A null source is the operating system's secure source.
std::vector<std::string> generateRuleIDs(size_t n, RandomSource source = nullptr);

}  // namespace ls
