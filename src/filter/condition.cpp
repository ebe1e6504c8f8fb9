/*
 * Stores the values of all lines in one flat list, and for each line only its operator and value
 * count. A line's values are found by adding up the counts before it, so the counts must sum to
 * the list's size and every edit adjusts both. The first line sits in first_, later ones in more_.
 */
#include "filter/condition.h"

namespace ls {

Condition::Condition(std::string op, std::span<const std::string> values) { set(std::move(op), values); }

Condition::Condition(std::string op, std::span<const std::string_view> values) { set(std::move(op), values); }

// With counts {1, 2}, line(1) starts at 1 and spans 2 values. `i` must be below lineCount(); it is
// not checked.
Condition::LineView Condition::line(size_t i) const {
  size_t start = 0;
  for (size_t k = 0; k < i; ++k) start += info(k).count;
  return {info(i).op, values_.slice(start, info(i).count)};
}

std::vector<ConditionLine> Condition::lines() const {
  std::vector<ConditionLine> out;
  out.reserve(lineCount());
  for (size_t i = 0; i < lineCount(); ++i) {
    LineView v = line(i);
    out.push_back({v.Operator, v.Values.toVector()});
  }
  return out;
}

void Condition::set(std::string op, std::span<const std::string> values) {
  values_.assign(values);
  first_.op = std::move(op);
  first_.count = static_cast<uint32_t>(values.size());
  more_.clear();
}

void Condition::set(std::string op, std::span<const std::string_view> values) {
  values_.assign(values);
  first_.op = std::move(op);
  first_.count = static_cast<uint32_t>(values.size());
  more_.clear();
}

// Compares the stored token exactly, quotes included.
bool Condition::removeValue(std::string_view v) {
  size_t pos = 0;
  while (pos < values_.size() && values_[pos] != v) ++pos;
  if (pos == values_.size()) return false;

  size_t lineIdx = 0;
  for (size_t start = 0;; ++lineIdx) {
    start += info(lineIdx).count;
    if (pos < start) break;
  }
  values_.erase(pos);
  // A sole line stays even when empty, keeping its operator.
  if (--info(lineIdx).count == 0 && lineCount() > 1) {
    if (lineIdx == 0) {
      // The second line moves up to first, so Operator() now returns its operator.
      first_ = std::move(more_.front());
      more_.erase(more_.begin());
    } else {
      more_.erase(more_.begin() + static_cast<std::ptrdiff_t>(lineIdx - 1));
    }
  }
  return true;
}

void Condition::appendValue(std::string_view v) {
  // Inserts where the first line ends, not at the list's end: 60 | 75 plus 65 becomes 60, 65 | 75.
  values_.insert(first_.count, v);
  ++first_.count;
}

void Condition::addLine(std::string op, std::span<const std::string_view> values) {
  std::vector<std::string_view> next(values_.begin(), values_.end());
  next.insert(next.end(), values.begin(), values.end());
  values_.assign(next);
  more_.push_back({std::move(op), static_cast<uint32_t>(values.size())});
}

// `counts` needs an entry for each operator, and they must add up to the number of values. With
// both empty, all values go to one line without operator.
void Condition::setLines(std::span<const std::string_view> ops, std::span<const uint32_t> counts,
                         std::span<const std::string_view> values) {
  values_.assign(values);
  first_.op = ops.empty() ? std::string() : std::string(ops[0]);
  first_.count = counts.empty() ? static_cast<uint32_t>(values.size()) : counts[0];
  more_.clear();
  for (size_t i = 1; i < ops.size(); ++i) more_.push_back({std::string(ops[i]), counts[i]});
}

void Condition::addLine(std::string op, const std::vector<std::string>& values) {
  std::vector<std::string_view> views(values.begin(), values.end());
  addLine(std::move(op), views);
}

}  // namespace ls
