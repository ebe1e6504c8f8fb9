/*
 * Pairs the rules of a level's file with those of a document. The constructor takes the version
 * from the blocks ahead of the first rule and lists each rule's state and action under its
 * identity, in file order. pair() counts the same identities through the document, so that the nth
 * rule there gets the nth entry here.
 */
#include "editor/level_file.h"

#include "filter/model.h"

namespace ls {
namespace {

constexpr std::string_view kVersionMark = "# VERSION:";

// Without the separator, type "ab" with tier "c" and type "a" with tier "bc" would share a key.
std::string identityOf(const RuleNode& n) {
  std::string key(n.Meta.TypePath.view());
  key += '\x1f';  // no tag value holds a control character
  key += n.Meta.Tier.view();
  return key;
}

std::string trimmed(std::string_view s) {
  // Lines are cut at "\n", so a CRLF file leaves a "\r" to strip.
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return "";
  const size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// The version line sits in the first raw block, before any rule.
std::string versionIn(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    // A mark with nothing behind it gives "", the same as no mark.
    if (line.starts_with(kVersionMark)) return trimmed(line.substr(kVersionMark.size()));
    at = end + 1;
  }
  return "";
}

}  // namespace

std::string releaseVersion(const BlockList& blocks) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    const FilterBlock& b = blocks[i];
    if (b.isRule()) return "";
    std::string v = versionIn(b.OriginalText.view());
    if (!v.empty()) return v;
  }
  return "";
}

LevelFile::LevelFile(const std::vector<FilterBlock>& blocks) {
  for (const FilterBlock& b : blocks) {
    if (b.isRule()) break;
    version_ = versionIn(b.OriginalText.view());
    if (!version_.empty()) break;
  }
  for (const FilterBlock& b : blocks) {
    if (!b.isRule()) continue;
    const RuleNode& n = *b.RuleData;
    byIdentity_[identityOf(n)].push_back({n.State, n.Action});
  }
}

std::vector<std::optional<LevelRuleState>> LevelFile::pair(const BlockList& doc) const {
  std::vector<std::optional<LevelRuleState>> out(doc.size());
  std::unordered_map<std::string, size_t> seen;  // identity -> rules of it met so far
  doc.forEach([&](size_t i, const FilterBlock& b) {
    if (!b.isRule()) return;
    const std::string key = identityOf(*b.RuleData);
    // Counts from 0: when the file has two rules of this identity, a third in the document gets 2
    // and stays without a partner.
    const size_t nth = seen[key]++;
    const auto it = byIdentity_.find(key);
    if (it != byIdentity_.end() && nth < it->second.size()) out[i] = it->second[nth];
  });
  return out;
}

}  // namespace ls
