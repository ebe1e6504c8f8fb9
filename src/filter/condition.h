#pragma once
// One condition of a rule, e.g. `ItemLevel >= 60`.
//
// A rule may repeat a keyword on several lines (`ItemLevel >= 60` and
// `ItemLevel < 75`). The game ANDs those lines, each with its own operator, so
// they must never be folded into one line after the first operator. A
// Condition therefore keeps its lines, and offers the merged view that the
// rest of the program reasons about:
//
//   Operator()  the first line's operator
//   Values()    the values of all lines, in line order
//
// The writer emits one line per stored line. The edits keep both views
// consistent and are the only way to change a condition:
//   set()          replaces every line by one line;
//   setOperator()  changes the first line's operator;
//   removeValue()  takes the value from the line that holds it and drops a
//                  line left empty, unless it is the only line;
//   appendValue()  appends to the first line;
//   addLine()      adds a line after the others;
//   setLines()     replaces every line (the file reader builds a repeated
//                  keyword this way).
// A condition always has at least one line; a default one has a single line
// with no operator and no values.
//
// Values() and line().Values are views (see string_list.h), valid until the
// condition changes.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filter/string_list.h"

namespace ls {

// One condition line: operator (may be empty) and value tokens. A quoted
// token keeps its double quotes.
struct ConditionLine {
  std::string Operator;
  std::vector<std::string> Values;

  bool operator==(const ConditionLine&) const = default;
};

class Condition {
 public:
  struct LineView {
    const std::string& Operator;
    ValueList Values;
  };

  Condition() = default;
  Condition(std::string op, std::span<const std::string> values);
  Condition(std::string op, std::span<const std::string_view> values);
  Condition(std::string op, const std::vector<std::string>& values)
      : Condition(std::move(op), std::span<const std::string>(values)) {}
  Condition(std::string op, std::initializer_list<std::string_view> values)
      : Condition(std::move(op), std::span<const std::string_view>(values.begin(), values.size())) {}

  const std::string& Operator() const { return first_.op; }
  ValueList Values() const { return values_.all(); }

  size_t lineCount() const { return 1 + more_.size(); }
  LineView line(size_t i) const;
  std::vector<ConditionLine> lines() const;

  void set(std::string op, std::span<const std::string> values);
  void set(std::string op, std::span<const std::string_view> values);
  void set(std::string op, const std::vector<std::string>& values) {
    set(std::move(op), std::span<const std::string>(values));
  }
  void set(std::string op, std::initializer_list<std::string_view> values) {
    set(std::move(op), std::span<const std::string_view>(values.begin(), values.size()));
  }
  void setOperator(std::string op) { first_.op = std::move(op); }
  // Removes the first value equal to `v`; false when there is none.
  bool removeValue(std::string_view v);
  void appendValue(std::string_view v);
  void addLine(std::string op, std::span<const std::string_view> values);
  void addLine(std::string op, const std::vector<std::string>& values);
  // Replaces every line at once: line i has operator ops[i] and the next
  // counts[i] of `values`.
  void setLines(std::span<const std::string_view> ops, std::span<const uint32_t> counts,
                std::span<const std::string_view> values);

  bool operator==(const Condition&) const = default;

 private:
  struct LineInfo {
    std::string op;
    uint32_t count = 0;  // number of this line's values
    bool operator==(const LineInfo&) const = default;
  };
  LineInfo& info(size_t i) { return i == 0 ? first_ : more_[i - 1]; }
  const LineInfo& info(size_t i) const { return i == 0 ? first_ : more_[i - 1]; }
  StringList values_;  // every line's values, in line order
  LineInfo first_;  // inline: almost every condition has one line
  std::vector<LineInfo> more_;
};

}  // namespace ls
