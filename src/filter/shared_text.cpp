/*
 * Stores text in reference-counted buffers and walks it as lines without copying. Slices point
 * into the buffer while sharing its ownership. LineText adds a line count, and that count, not the
 * text, decides where iteration ends.
 */
#include "filter/shared_text.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace ls {

SharedText::SharedText(std::string text) {
  // Empty text allocates nothing and leaves the pointer null.
  if (text.empty()) return;
  // One allocation for the count and the bytes.
  std::shared_ptr<char[]> owner = std::make_shared_for_overwrite<char[]>(text.size());
  std::memcpy(owner.get(), text.data(), text.size());
  size_ = text.size();
  data_ = std::shared_ptr<const char>(owner, owner.get());
}

SharedText SharedText::sub(size_t pos, size_t n) const {
  SharedText out;
  if (n == 0) return out;
  // Shares ownership with data_ but points `pos` bytes further on. The range is not checked: pos +
  // n must lie within this text.
  out.data_ = std::shared_ptr<const char>(data_, data_.get() + pos);
  out.size_ = n;
  return out;
}

std::ostream& operator<<(std::ostream& os, const SharedText& t) { return os << t.view(); }

LineText::iterator::iterator(std::string_view rest, size_t left) : rest_(rest), left_(left) {
  // On the last line find() gives npos, and min() turns it into the rest of the text.
  if (left_ > 0) len_ = std::min(rest_.find('\n'), rest_.size());
}

LineText::iterator& LineText::iterator::operator++() {
  // Iterators compare by left_ alone, so reaching 0 makes this one equal to end().
  if (--left_ == 0) {
    rest_ = {};
    len_ = 0;
    return *this;
  }
  // Skips the line and its "\n". For "a\n" with a count of 2, two bytes go and the second line is
  // empty.
  rest_.remove_prefix(std::min(len_ + 1, rest_.size()));
  len_ = std::min(rest_.find('\n'), rest_.size());
  return *this;
}

LineText::LineText(const std::vector<std::string>& lines) : count_(lines.size()) {
  // One "\n" between neighbours: n lines need n - 1, and the test keeps an empty list from
  // wrapping below zero.
  size_t total = lines.empty() ? 0 : lines.size() - 1;
  for (const auto& l : lines) total += l.size();
  std::string joined;
  joined.reserve(total);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += '\n';
    joined += lines[i];
  }
  text_ = SharedText(std::move(joined));
}

std::vector<std::string_view> LineText::views() const { return {begin(), end()}; }

std::vector<std::string> LineText::strings() const {
  std::vector<std::string> out;
  out.reserve(count_);
  for (std::string_view l : *this) out.emplace_back(l);
  return out;
}

}  // namespace ls
