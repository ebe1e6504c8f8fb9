#pragma once
// Where the writer's generators put lines: a list of lines, or one text in
// which lines are separated by "\n". Writing straight into the text spares
// the save path a string per line.

#include <string>
#include <vector>

namespace ls {

class LineSink {
 public:
  virtual ~LineSink() = default;
  // Starts a new line; the caller appends its content to the returned string.
  virtual std::string& beginLine() = 0;
};

class VectorLineSink final : public LineSink {
 public:
  explicit VectorLineSink(std::vector<std::string>& lines) : lines_(lines) {}
  std::string& beginLine() override { return lines_.emplace_back(); }

 private:
  std::vector<std::string>& lines_;
};

// Appends to `out` with a "\n" before every line but the first one of the
// whole text (`first` is shared so that several writers can continue a text).
class TextLineSink final : public LineSink {
 public:
  TextLineSink(std::string& out, bool& first) : out_(out), first_(first) {}
  std::string& beginLine() override {
    if (!first_) out_ += '\n';
    first_ = false;
    return out_;
  }

 private:
  std::string& out_;
  bool& first_;
};

}  // namespace ls
