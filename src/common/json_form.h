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

// Both throw std::domain_error for a NaN or infinite number.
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

Status writeJSON(const std::string& path, const Json& value);
Status writeJSON(const std::string& path, const JsonTree& value);

}  // namespace ls
