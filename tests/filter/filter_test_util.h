#pragma once
// Helpers of the filter document tests.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "filter/model.h"
#include "filter/parser.h"

namespace ls::test {

inline std::vector<FilterBlock> parse(std::string text, const TagMap& tags = {}) {
  return parseFilterText(std::move(text), tags);
}

// Splits at "\n" only, keeping an empty last piece.
inline std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> out;
  while (true) {
    size_t nl = text.find('\n');
    out.emplace_back(text.substr(0, nl));
    if (nl == std::string_view::npos) return out;
    text.remove_prefix(nl + 1);
  }
}

inline std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

// The rules of a document, in order.
inline std::vector<const RuleNode*> rulesOf(const std::vector<FilterBlock>& blocks) {
  std::vector<const RuleNode*> out;
  for (const auto& b : blocks) {
    if (b.isRule()) out.push_back(b.RuleData.get());
  }
  return out;
}

// The only rule of a document; fails the test when there is not exactly one.
inline const RuleNode& onlyRule(const std::vector<FilterBlock>& blocks) {
  auto rules = rulesOf(blocks);
  EXPECT_EQ(rules.size(), 1u);
  static const RuleNode empty;
  return rules.empty() ? empty : *rules.front();
}

// A copy of the document with every rule marked dirty, so that the writer
// regenerates all of them.
inline std::vector<FilterBlock> allDirty(std::vector<FilterBlock> blocks) {
  for (auto& b : blocks) {
    if (!b.isRule()) continue;
    auto copy = std::make_shared<RuleNode>(*b.RuleData);
    copy->Dirty = true;
    b.RuleData = std::move(copy);
  }
  return blocks;
}

// Applies `edit` to a copy of the rule in `block` and marks it dirty.
template <typename F>
void editRule(FilterBlock& block, F&& edit) {
  auto copy = std::make_shared<RuleNode>(*block.RuleData);
  edit(*copy);
  copy->Dirty = true;
  block.RuleData = std::move(copy);
}

}  // namespace ls::test
