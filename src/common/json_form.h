#pragma once
// The one JSON text form of the program.
//
// Files: two-space indentation, members in the order they were inserted
// (records are built field by field; maps come from sorted containers or from
// nlohmann::json, which keeps keys in byte order), "<", ">", "&", U+2028 and
// U+2029 escaped, invalid UTF-8 replaced by U+FFFD, numbers in their shortest
// form, no newline after the last brace. Page results use the same encoding
// without indentation.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "common/status.h"

namespace ls {

using Json = nlohmann::ordered_json;  // records: members keep insertion order
using JsonTree = nlohmann::json;      // generic trees: members in byte order

// How deep arrays and objects may nest in any JSON the program reads or
// writes. Copying, comparing and writing a tree recurse once per level, so a
// deeper tree from a request or a file could exhaust the stack.
inline constexpr int kJsonMaxDepth = 512;

// Whether the arrays and objects of `text` nest at most `maxDepth` deep;
// brackets inside strings do not count. Reads text of any validity.
bool jsonNestingWithin(std::string_view text, int maxDepth = kJsonMaxDepth);

// Parses a whole JSON text no deeper than kJsonMaxDepth. Nothing on failure,
// and `error` (when given) tells why in the user's language: "JSON 格式错误
// （第 N 字节）" or "JSON 嵌套超过 512 层".
std::optional<JsonTree> parseJsonTree(std::string_view text, std::string* error = nullptr);
std::optional<Json> parseJsonRecord(std::string_view text, std::string* error = nullptr);

// Replaces every byte of `text` that is not part of valid UTF-8 with U+FFFD;
// true when there was one.
bool repairUtf8(std::string& text);

// Both throw std::domain_error for a NaN or infinite number, or a tree that
// nests deeper than kJsonMaxDepth.
std::string toFileJson(const Json& value);
std::string toFileJson(const JsonTree& value);
std::string toCompactJson(const Json& value);
std::string toCompactJson(const JsonTree& value);

// The pieces of the form, for encoders that write text without a tree.
void appendJsonString(std::string& out, std::string_view s);
void appendJsonInteger(std::string& out, long long v);
void appendJsonNumber(std::string& out, double v);  // throws like toCompactJson

// Serialises `value` in the file form and replaces `path` atomically (mode 0644).
// The value as an int when it is an integer that fits one (no fraction,
// exponent or text); nothing otherwise.
std::optional<int> jsonInt(const Json& value);
std::optional<int> jsonInt(const JsonTree& value);

Status writeJSON(const std::string& path, const Json& value);
Status writeJSON(const std::string& path, const JsonTree& value);

}  // namespace ls
