#include "filter/condition.h"

#include <algorithm>
#include <iterator>

namespace ls {

Condition::Condition(std::string op, std::vector<std::string> values) {
  set(std::move(op), std::move(values));
}

Condition::LineView Condition::line(size_t i) const {
  size_t start = 0;
  for (size_t k = 0; k < i; ++k) start += info(k).count;
  const LineInfo& li = info(i);
  return {li.op, std::span<const std::string>(values_.data() + start, li.count)};
}

std::vector<ConditionLine> Condition::lines() const {
  std::vector<ConditionLine> out;
  out.reserve(lineCount());
  for (size_t i = 0; i < lineCount(); ++i) {
    LineView v = line(i);
    out.push_back({v.Operator, {v.Values.begin(), v.Values.end()}});
  }
  return out;
}

void Condition::set(std::string op, std::vector<std::string> values) {
  values_ = std::move(values);
  first_ = {std::move(op), values_.size()};
  more_.clear();
}

bool Condition::removeValue(std::string_view v) {
  auto it = std::find(values_.begin(), values_.end(), v);
  if (it == values_.end()) return false;
  size_t pos = static_cast<size_t>(it - values_.begin());
  size_t lineIdx = 0;
  for (size_t start = 0;; ++lineIdx) {
    start += info(lineIdx).count;
    if (pos < start) break;
  }
  values_.erase(it);
  if (--info(lineIdx).count == 0 && lineCount() > 1) {
    if (lineIdx == 0) {
      first_ = std::move(more_.front());
      more_.erase(more_.begin());
    } else {
      more_.erase(more_.begin() + static_cast<std::ptrdiff_t>(lineIdx - 1));
    }
  }
  return true;
}

void Condition::appendValue(std::string v) {
  values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(first_.count), std::move(v));
  ++first_.count;
}

void Condition::addLine(std::string op, std::vector<std::string> values) {
  more_.push_back({std::move(op), values.size()});
  values_.insert(values_.end(), std::make_move_iterator(values.begin()),
                 std::make_move_iterator(values.end()));
}

}  // namespace ls
