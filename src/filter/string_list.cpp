/*
 * Copies, moves and edits a packed list whose bytes lie inline up to kInline and on the heap above
 * that. bytes_ alone tells which union member is live, so each operation tests it before touching
 * either. insert and erase rebuild the whole list through assign.
 */
#include "filter/string_list.h"

#include <utility>

namespace ls {

StringList::StringList(const StringList& o) : bytes_(o.bytes_), count_(o.count_) {
  if (bytes_ > kInline) {
    heap_ = new char[bytes_];
    std::memcpy(heap_, o.heap_, bytes_);
  } else {
    std::memcpy(inline_, o.inline_, bytes_);
  }
}

StringList::StringList(StringList&& o) noexcept : bytes_(o.bytes_), count_(o.count_) {
  if (bytes_ > kInline) {
    heap_ = o.heap_;
  } else {
    std::memcpy(inline_, o.inline_, bytes_);
  }
  // A size of zero makes the source an empty inline list, so its destructor leaves alone the heap
  // buffer taken over here.
  o.bytes_ = o.count_ = 0;
}

StringList& StringList::operator=(const StringList& o) {
  if (this != &o) *this = StringList(o);
  return *this;
}

StringList& StringList::operator=(StringList&& o) noexcept {
  if (this == &o) return *this;
  // Must come before bytes_ is overwritten: release() reads the old size to decide whether there
  // is a heap buffer to free.
  release();
  bytes_ = o.bytes_;
  count_ = o.count_;
  if (bytes_ > kInline) {
    heap_ = o.heap_;
  } else {
    std::memcpy(inline_, o.inline_, bytes_);
  }
  o.bytes_ = o.count_ = 0;
  return *this;
}

void StringList::insert(size_t pos, std::string_view s) {
  // These views point into the current buffer, which assign releases only after copying from them;
  // s may therefore view this list too.
  std::vector<std::string_view> items(begin(), end());
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(pos), s);
  assign(items);
}

void StringList::erase(size_t pos) {
  std::vector<std::string_view> items(begin(), end());
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(pos));
  assign(items);
}

}  // namespace ls
