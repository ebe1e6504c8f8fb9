#pragma once
// Reads the body lines of one rule of a file into its node: conditions,
// style actions, extra lines and the continue line. The file reader finds
// where a rule begins and ends and hands each body line over.

#include <string_view>
#include <utility>
#include <vector>

#include "filter/keywords.h"
#include "filter/model.h"

namespace ls {

class RuleBodyReader {
 public:
  // A condition line seen in the body; conditions are built when the rule
  // ends, so that a keyword on several lines is built once.
  struct ConditionLineRef {
    std::string_view keyword;
    std::string_view op;
    uint32_t first;  // into Scratch::values
    uint32_t count;
  };
  // Working space reused from rule to rule, so that reading a rule allocates
  // only what its node keeps.
  struct Scratch {
    std::vector<std::pair<StyleGroup, std::string_view>> styleLines;
    std::vector<ConditionLineRef> conditionLines;
    std::vector<std::string_view> values;
    // For a repeated keyword:
    std::vector<std::string_view> mergedOps;
    std::vector<uint32_t> mergedCounts;
    std::vector<std::string_view> mergedValues;
  };

  // The viewed lines must outlive finish().
  RuleBodyReader(RuleNode& node, bool disabled, Scratch& scratch);

  // One body line as read (with any "#" of a disabled rule and any "\r").
  void bodyLine(std::string_view raw);
  // Builds the conditions and remembers style lines the model cannot hold.
  void finish();

 private:
  void condition(std::string_view keyword, std::string_view rest);
  // `commented`: the line carried a comment after its values.
  void style(StyleAction action, std::string_view text, std::string_view rest, bool commented);
  void buildConditions();

  RuleNode& node_;
  bool disabled_;
  Scratch& s_;
  unsigned seenGroups_ = 0;      // style groups met so far, one bit each
  unsigned verbatimGroups_ = 0;  // groups to keep as written
};

}  // namespace ls
