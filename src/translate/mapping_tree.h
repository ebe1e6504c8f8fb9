#pragma once
// Reading the generic trees of the mapping files: members of an unexpected
// shape are skipped, never an error.

#include <string>

#include <nlohmann/json.hpp>

namespace ls {

// The member `key` of `obj` when `obj` is an object and the member is one.
inline const nlohmann::json* objectMember(const nlohmann::json& obj, const std::string& key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it != obj.end() && it->is_object() ? &*it : nullptr;
}

inline nlohmann::json* objectMember(nlohmann::json& obj, const std::string& key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it != obj.end() && it->is_object() ? &*it : nullptr;
}

// Calls `fn(english, chinese)` for every member of `items` whose value is text.
template <class Fn>
void forEachTextItem(const nlohmann::json& items, Fn&& fn) {
  if (!items.is_object()) return;
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->is_string()) fn(it.key(), it->template get_ref<const std::string&>());
  }
}

}  // namespace ls
