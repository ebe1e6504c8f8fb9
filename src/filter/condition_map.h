#pragma once
// Condition keyword -> condition, kept as a small array in insertion order.
// A rule has three or four conditions on average: they live inside the map
// itself, and only a rule with more moves them to the heap. (A tree node or
// a vector per rule made reading a file allocation-bound.) The interface is
// the subset of std::map that the program uses. The order carries no meaning
// (the writer imposes its own) and equality ignores it. Keys must not be
// changed through iterators; iterators are invalidated by insertion and
// erasure.

#include <cstddef>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "filter/condition.h"

namespace ls {

class ConditionMap {
 public:
  using value_type = std::pair<std::string, Condition>;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  ConditionMap() noexcept {}
  ConditionMap(std::initializer_list<value_type> entries);
  ConditionMap(const ConditionMap& o);
  ConditionMap(ConditionMap&& o) noexcept;
  ConditionMap& operator=(const ConditionMap& o);
  ConditionMap& operator=(ConditionMap&& o) noexcept;
  ~ConditionMap();

  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear();

  iterator find(std::string_view key) {
    iterator it = begin();
    while (it != end() && it->first != key) ++it;
    return it;
  }
  const_iterator find(std::string_view key) const { return const_cast<ConditionMap*>(this)->find(key); }
  bool contains(std::string_view key) const { return find(key) != end(); }
  size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }

  // The condition of `key`, inserting a default one (a single empty line).
  Condition& operator[](std::string_view key) { return try_emplace(key).first->second; }

  template <typename... Args>
  std::pair<iterator, bool> try_emplace(std::string_view key, Args&&... args) {
    iterator it = find(key);
    if (it != end()) return {it, false};
    if (size_ == capacity_) grow();
    ::new (static_cast<void*>(data() + size_))
        value_type(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(std::forward<Args>(args)...));
    ++size_;
    return {end() - 1, true};
  }
  std::pair<iterator, bool> insert_or_assign(std::string_view key, Condition c) {
    auto [it, inserted] = try_emplace(key);
    it->second = std::move(c);
    return {it, inserted};
  }

  size_t erase(std::string_view key) {
    iterator it = find(key);
    if (it == end()) return 0;
    erase(it);
    return 1;
  }
  iterator erase(const_iterator pos);

  friend bool operator==(const ConditionMap& a, const ConditionMap& b);

 private:
  static constexpr size_t kInline = 4;

  value_type* data() { return heap_ ? heap_ : std::launder(reinterpret_cast<value_type*>(inline_)); }
  const value_type* data() const {
    return heap_ ? heap_ : std::launder(reinterpret_cast<const value_type*>(inline_));
  }
  void grow();

  alignas(value_type) unsigned char inline_[kInline * sizeof(value_type)];
  value_type* heap_ = nullptr;  // when more than kInline entries were needed
  size_t size_ = 0;
  size_t capacity_ = kInline;
};

}  // namespace ls
