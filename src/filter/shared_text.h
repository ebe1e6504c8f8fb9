#pragma once
// Immutable text shared between copies.
//
// A loaded document keeps the file's bytes in one buffer; raw blocks, the
// as-read lines of rules and the texts cut from rule headers (header line,
// type path, tier) are slices of it that keep the buffer alive. Copies of
// blocks and nodes (the editor's baseline and undo snapshots) then share the
// bytes instead of duplicating them, and reading a file makes no allocation
// for these texts. Compare with ==, read with view() or str().

#include <cstddef>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(std::string text);
  explicit SharedText(const char* text) : SharedText(std::string(text)) {}
  // A slice of `owner`, which it keeps alive.
  SharedText(const std::shared_ptr<const std::string>& owner, size_t offset, size_t size)
      : data_(owner, owner->data() + offset), size_(size) {}

  // A part of this text that shares its storage.
  SharedText sub(size_t pos, size_t n) const;
  SharedText sub(std::string_view part) const {  // `part` must lie within view()
    return sub(static_cast<size_t>(part.data() - data()), part.size());
  }

  std::string_view view() const { return {data_.get(), size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  const char* data() const { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.view() == b.view(); }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& os, const SharedText& t);

 private:
  std::shared_ptr<const char> data_;
  size_t size_ = 0;
};

// A list of lines stored as one text: the lines joined with "\n". A list with
// no lines and a list of one empty line are told apart by the count.
class LineText {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    iterator() = default;
    std::string_view operator*() const { return rest_.substr(0, len_); }
    iterator& operator++();
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator& o) const { return left_ == o.left_; }

   private:
    friend class LineText;
    iterator(std::string_view rest, size_t left);
    std::string_view rest_;  // text from the current line on
    size_t len_ = 0;         // length of the current line
    size_t left_ = 0;        // lines not yet passed, the current one included
  };

  LineText() = default;
  LineText(SharedText joined, size_t lineCount) : text_(std::move(joined)), count_(lineCount) {}
  explicit LineText(const std::vector<std::string>& lines);

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The lines joined with "\n" (no terminator after the last one).
  std::string_view joined() const { return text_.view(); }

  iterator begin() const { return iterator(text_.view(), count_); }
  iterator end() const { return iterator(); }
  std::vector<std::string_view> views() const;
  std::vector<std::string> strings() const;

  bool operator==(const LineText& o) const { return count_ == o.count_ && text_ == o.text_; }

 private:
  SharedText text_;
  size_t count_ = 0;
};

}  // namespace ls
