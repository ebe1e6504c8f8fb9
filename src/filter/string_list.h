#pragma once
// A list of strings stored back to back in one buffer: a count of 32-bit end
// offsets, then the bytes. Reading a file creates tens of thousands of short
// strings (condition values, header tags); one allocation per list instead of
// one per string keeps reading fast, and a short list fits the buffer's
// inline storage and allocates nothing.
//
// StringList owns a list; ValueList is a read-only view of a list or of a
// run of it, valid until the list changes. Elements are string views.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

class ValueList {
 public:
  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    iterator() = default;
    std::string_view operator*() const { return item(ends_, chars_, k_); }
    std::string_view operator[](difference_type n) const { return *(*this + n); }
    iterator& operator++() { ++k_; return *this; }
    iterator operator++(int) { iterator o = *this; ++k_; return o; }
    iterator& operator--() { --k_; return *this; }
    iterator operator--(int) { iterator o = *this; --k_; return o; }
    iterator& operator+=(difference_type n) { k_ += static_cast<size_t>(n); return *this; }
    iterator& operator-=(difference_type n) { k_ -= static_cast<size_t>(n); return *this; }
    friend iterator operator+(iterator it, difference_type n) { return it += n; }
    friend iterator operator+(difference_type n, iterator it) { return it += n; }
    friend iterator operator-(iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b) {
      return static_cast<difference_type>(a.k_) - static_cast<difference_type>(b.k_);
    }
    bool operator==(const iterator& o) const { return k_ == o.k_; }
    auto operator<=>(const iterator& o) const { return k_ <=> o.k_; }

   private:
    friend class ValueList;
    iterator(const char* ends, const char* chars, size_t k) : ends_(ends), chars_(chars), k_(k) {}
    const char* ends_ = nullptr;
    const char* chars_ = nullptr;
    size_t k_ = 0;  // index in the whole list
  };

  ValueList() = default;
  ValueList(const char* ends, const char* chars, size_t first, size_t count)
      : ends_(ends), chars_(chars), first_(first), count_(count) {}

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](size_t i) const { return item(ends_, chars_, first_ + i); }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[count_ - 1]; }
  iterator begin() const { return iterator(ends_, chars_, first_); }
  iterator end() const { return iterator(ends_, chars_, first_ + count_); }
  std::vector<std::string> toVector() const { return {begin(), end()}; }

  template <typename List>
  bool equals(const List& o) const {
    if (size() != o.size()) return false;
    size_t i = 0;
    for (const auto& v : o) {
      if ((*this)[i++] != std::string_view(v)) return false;
    }
    return true;
  }
  friend bool operator==(const ValueList& a, const ValueList& b) { return a.equals(b); }
  friend bool operator==(const ValueList& a, const std::vector<std::string>& b) { return a.equals(b); }

 private:
  static uint32_t endOf(const char* ends, size_t k) {
    uint32_t e;
    std::memcpy(&e, ends + 4 * k, 4);
    return e;
  }
  static std::string_view item(const char* ends, const char* chars, size_t k) {
    const uint32_t b = k == 0 ? 0 : endOf(ends, k - 1);
    return {chars + b, endOf(ends, k) - b};
  }

  const char* ends_ = nullptr;   // 32-bit end offsets, unaligned
  const char* chars_ = nullptr;  // the strings' bytes
  size_t first_ = 0;             // index of this view's first string in the list
  size_t count_ = 0;
};

class StringList {
 public:
  StringList() = default;
  StringList(std::initializer_list<std::string_view> items) { assign(items); }
  explicit StringList(std::span<const std::string_view> items) { assign(items); }
  explicit StringList(std::span<const std::string> items) { assign(items); }
  explicit StringList(const std::vector<std::string>& items) { assign(items); }
  StringList(const StringList& o);
  StringList(StringList&& o) noexcept;
  StringList& operator=(const StringList& o);
  StringList& operator=(StringList&& o) noexcept;
  ~StringList() { release(); }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  ValueList all() const { return slice(0, count_); }
  ValueList slice(size_t first, size_t count) const {
    return ValueList(data(), data() + 4 * count_, first, count);
  }
  std::string_view operator[](size_t i) const { return all()[i]; }
  std::string_view front() const { return all().front(); }
  std::string_view back() const { return all().back(); }
  ValueList::iterator begin() const { return all().begin(); }
  ValueList::iterator end() const { return all().end(); }
  std::vector<std::string> toVector() const { return all().toVector(); }

  // `items` may view this list's own strings.
  template <typename Range>
  void assign(const Range& items) {
    size_t chars = 0, n = 0;
    for (const auto& s : items) {
      chars += std::string_view(s).size();
      ++n;
    }
    const auto total = static_cast<uint32_t>(4 * n + chars);
    char local[kInline];
    char* out = total <= kInline ? local : new char[total];
    char* ends = out;
    char* bytes = out + 4 * n;
    uint32_t end = 0;
    for (const auto& s : items) {
      const std::string_view v(s);
      if (!v.empty()) std::memcpy(bytes + end, v.data(), v.size());
      end += static_cast<uint32_t>(v.size());
      std::memcpy(ends, &end, 4);
      ends += 4;
    }
    release();
    if (total <= kInline) {
      std::memcpy(inline_, local, total);
    } else {
      heap_ = out;
    }
    bytes_ = total;
    count_ = static_cast<uint32_t>(n);
  }
  void assign(std::initializer_list<std::string_view> items) { assign<>(items); }

  void insert(size_t pos, std::string_view s);
  void erase(size_t pos);
  void push_back(std::string_view s) { insert(count_, s); }

  bool operator==(const StringList& o) const {
    return count_ == o.count_ && bytes_ == o.bytes_ && std::memcmp(data(), o.data(), bytes_) == 0;
  }
  friend bool operator==(const StringList& a, const std::vector<std::string>& b) { return a.all().equals(b); }

 private:
  // Inline storage holds most lists of a filter (a Rarity or Class line, a
  // header's tags); long ones such as BaseType names go to the heap.
  static constexpr uint32_t kInline = 64;

  const char* data() const { return bytes_ <= kInline ? inline_ : heap_; }
  void release() {
    if (bytes_ > kInline) delete[] heap_;
    bytes_ = count_ = 0;
  }

  union {
    char inline_[kInline];
    char* heap_;
  };
  uint32_t bytes_ = 0;  // 4 * count_ + the strings' bytes
  uint32_t count_ = 0;
};

}  // namespace ls
