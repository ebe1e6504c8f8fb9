/*
 * Manages the storage of a small map that keeps its entries in place until they outgrow the inline
 * room, then in one heap block. heap_ is null while inline. Entries are constructed in raw memory,
 * so the code pairs each construction with a destroy and frees the block separately.
 */
#include "filter/condition_map.h"

#include <memory>

namespace ls {

ConditionMap::ConditionMap(std::initializer_list<value_type> entries) {
  for (const auto& e : entries) insert_or_assign(e.first, e.second);
}

ConditionMap::ConditionMap(const ConditionMap& o) {
  for (const auto& [key, cond] : o) try_emplace(key, cond);
}

// A heap block changes owner without touching its entries, and the source returns to empty inline
// storage. Inline entries must be moved one by one.
ConditionMap::ConditionMap(ConditionMap&& o) noexcept {
  if (o.heap_) {
    heap_ = std::exchange(o.heap_, nullptr);
    size_ = std::exchange(o.size_, 0);
    capacity_ = std::exchange(o.capacity_, kInline);
    return;
  }
  std::uninitialized_move(o.begin(), o.end(), data());
  size_ = o.size_;
  o.clear();
}

ConditionMap& ConditionMap::operator=(const ConditionMap& o) {
  // Copies into a temporary first, so a copy that throws leaves this map unchanged.
  if (this != &o) *this = ConditionMap(o);
  return *this;
}

ConditionMap& ConditionMap::operator=(ConditionMap&& o) noexcept {
  // Needed because the next step destroys this map, which would then be its own source.
  if (this == &o) return *this;
  this->~ConditionMap();
  ::new (static_cast<void*>(this)) ConditionMap(std::move(o));
  return *this;
}

ConditionMap::~ConditionMap() {
  clear();
  ::operator delete(heap_);
}

void ConditionMap::clear() {
  std::destroy(begin(), end());
  size_ = 0;
}

ConditionMap::iterator ConditionMap::erase(const_iterator pos) {
  iterator it = begin() + (pos - begin());
  // Shifts later entries down to keep their order, leaving a moved-from last slot to destroy.
  std::move(it + 1, end(), it);
  std::destroy_at(end() - 1);
  --size_;
  return it;
}

void ConditionMap::grow() {
  const size_t cap = 2 * capacity_;
  auto* next = static_cast<value_type*>(::operator new(cap * sizeof(value_type)));
  // Must precede the change of heap_, as begin() and end() still have to mean the old storage.
  std::uninitialized_move(begin(), end(), next);
  std::destroy(begin(), end());
  ::operator delete(heap_);
  heap_ = next;
  capacity_ = cap;
}

// Order does not matter: equal sizes and every key of `a` found in `b` suffice, as keys are
// unique.
bool operator==(const ConditionMap& a, const ConditionMap& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, cond] : a) {
    auto it = b.find(key);
    if (it == b.end() || !(it->second == cond)) return false;
  }
  return true;
}

}  // namespace ls
