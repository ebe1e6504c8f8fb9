#pragma once
// What a downloaded filter must look like before it may replace the file on
// disk: a code host or a proxy in its way can answer 200 with an error page,
// an empty body or binary data, and none of them may take a filter's place.

#include <cstddef>
#include <string>
#include <string_view>

namespace ls {

// A standard filter of the set is hundreds of kilobytes; a file at or below
// this size is the leftover of a failed fetch (an error page, an empty file),
// not a filter.
inline constexpr std::size_t kSmallestFilterBytes = 1000;
// The most a filter reply may hold (decompressed); the largest real filter
// is about half a megabyte, the editor opens files up to 64 MB.
inline constexpr std::size_t kLargestFilterReplyBytes = 32u << 20;

// Why `body` is not a filter, in the player's language ("是网页（HTML）"),
// or empty when it is one: it has text without NUL bytes, is larger than
// kSmallestFilterBytes, is no HTML page and holds at least one Show, Hide or
// Minimal rule.
std::string notAFilterReason(std::string_view body);

}  // namespace ls
