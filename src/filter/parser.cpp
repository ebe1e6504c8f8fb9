#include "filter/parser.h"

#include <cstring>
#include <memory>

#include "filter/header_match.h"
#include "filter/rule_body.h"
#include "filter/rule_id.h"
#include "filter/text_util.h"

namespace ls {
namespace {

constexpr std::string_view kContinue = "Continue";

bool startsDisabledBodyLine(std::string_view h) { return h.starts_with("#\t") || h.starts_with("# \t"); }

// Does line `h` (without its line end) end the disabled rule above it?
bool endsDisabledRule(std::string_view h) {
  if (h.empty() || h == "#") return true;
  if (startsDisabledBodyLine(h)) return false;
  return h[0] != '#' || h.starts_with("# >>>") || h.starts_with("#===") || h.starts_with("#---") ||
         isHeaderLine(h);
}

class FileReader {
 public:
  FileReader(std::shared_ptr<const std::string> text, const TagMap& tagsMap)
      : buf_(std::move(text)), text_(*buf_), translate_(tagsMap) {}

  std::vector<FilterBlock> read() {
    // Real filters have a block per 280 bytes or more; growing a vector of
    // blocks past the allocator's large-chunk limit costs more than this.
    blocks_.reserve(text_.size() / 256 + 4);
    size_t pos = 0;
    bool more = true;
    while (more) {
      const size_t e = lineEnd(pos);
      const std::string_view h = stripLineEnd(text_.substr(pos, e - pos));
      bool disabled = false;
      std::optional<HeaderMatch> header;
      if (mayBeActiveHeader(h)) header = matchActiveHeader(h);
      if (!header && mayBeDisabledHeader(h)) {
        header = matchDisabledHeader(h);
        disabled = header.has_value();
      }
      if (!header) {
        if (pendingLines_ == 0) pendingBegin_ = pos;
        pendingEnd_ = e;
        ++pendingLines_;
        more = e < text_.size();
        pos = e + 1;
        continue;
      }
      flushPending();
      size_t next = readRule(pos, e, h, *header, disabled);
      more = next != std::string_view::npos;
      pos = next;
    }
    flushPending();
    assignIDs();
    return std::move(blocks_);
  }

 private:
  // Start of the first "Continue" at or after `from`, or npos. A "C" is rare
  // enough in filters that hopping between them with memchr beats memmem.
  size_t findContinue(size_t from) const {
    const char* p = text_.data() + from;
    const char* end = text_.data() + text_.size();
    while (p < end) {
      p = static_cast<const char*>(std::memchr(p, 'C', static_cast<size_t>(end - p)));
      if (!p) break;
      if (static_cast<size_t>(end - p) >= kContinue.size() && std::memcmp(p, kContinue.data(), kContinue.size()) == 0) {
        return static_cast<size_t>(p - text_.data());
      }
      ++p;
    }
    return std::string_view::npos;
  }

  size_t lineEnd(size_t pos) const {
    const void* nl = std::memchr(text_.data() + pos, '\n', text_.size() - pos);
    return nl ? static_cast<size_t>(static_cast<const char*>(nl) - text_.data()) : text_.size();
  }

  void flushPending() {
    if (pendingLines_ == 0) return;
    blocks_.push_back(FilterBlock::raw(SharedText(buf_, pendingBegin_, pendingEnd_ - pendingBegin_)));
    pendingLines_ = 0;
  }

  // Reads the rule whose header line spans [begin, headerEnd). Returns where
  // the line that ended it starts, or npos when the text ended first.
  size_t readRule(size_t begin, size_t headerEnd, std::string_view h, const HeaderMatch& header, bool disabled) {
    auto node = std::make_shared<RuleNode>();
    RuleNode& n = *node;
    // Constructed, not assigned: assignment takes std::string's slow general path.
    n.Action = std::string(header.action == "Show" ? kStateShow : kStateHide);
    n.State = disabled ? std::string(kStateDisabled) : n.Action;
    n.HeaderLine = SharedText(buf_, begin, h.size());
    parseTagComment(n.HeaderLine.sub(header.comment), n);

    RuleBodyReader body(n, disabled, scratch_);
    // Lines are searched for "Continue" only when the rest of the text has the
    // word at all: one search instead of one per line.
    if (continueAt_ < headerEnd) continueAt_ = findContinue(headerEnd);
    size_t ruleEnd = headerEnd;
    size_t lines = 1;
    size_t p = headerEnd < text_.size() ? headerEnd + 1 : std::string_view::npos;
    while (p != std::string_view::npos) {
      const size_t le = lineEnd(p);
      const std::string_view raw = text_.substr(p, le - p);
      const std::string_view lh = stripLineEnd(raw);
      if (disabled ? endsDisabledRule(lh) : lh.empty() || isHeaderLine(lh)) break;
      if (continueAt_ < le) {
        if (continueAt_ >= p && (!disabled || startsDisabledBodyLine(lh))) n.HasContinue = true;
        continueAt_ = findContinue(le);
      }
      body.bodyLine(raw);
      ruleEnd = le;
      ++lines;
      p = le < text_.size() ? le + 1 : std::string_view::npos;
    }
    body.finish();

    n.Meta.TierNum = edExtractTierNum(n.Meta.Tier);
    n.Meta.TypeCn = translate_(n.Meta.TypePath);
    if (!n.Meta.Tier.empty()) n.Meta.TierCn = translate_(n.Meta.Tier);
    n.Meta.OriginalIdx = static_cast<int>(blocks_.size());
    n.OriginalLines = LineText(SharedText(buf_, begin, ruleEnd - begin), lines);

    rules_.push_back(&n);
    blocks_.push_back(FilterBlock::rule(std::move(node)));
    return p;
  }

  // The nodes are still private to the reader, so they can be given their
  // IDs from one read of the random source.
  void assignIDs() {
    std::vector<std::string> ids = generateRuleIDs(rules_.size());
    for (size_t i = 0; i < rules_.size(); ++i) rules_[i]->ID = std::move(ids[i]);
  }

  std::shared_ptr<const std::string> buf_;
  std::string_view text_;
  TagTranslator translate_;
  std::vector<FilterBlock> blocks_;
  std::vector<RuleNode*> rules_;
  RuleBodyReader::Scratch scratch_;
  size_t continueAt_ = 0;  // next "Continue" in the text (npos: none left)
  size_t pendingBegin_ = 0;
  size_t pendingEnd_ = 0;
  size_t pendingLines_ = 0;
};

}  // namespace

std::vector<FilterBlock> parseFilterText(std::shared_ptr<const std::string> text, const TagMap& tagsMap) {
  return FileReader(std::move(text), tagsMap).read();
}

std::vector<FilterBlock> parseFilterText(std::string text, const TagMap& tagsMap) {
  return parseFilterText(std::make_shared<const std::string>(std::move(text)), tagsMap);
}

std::vector<FilterBlock> parseToAST(const std::vector<std::string>& lines, const TagMap& tagsMap) {
  size_t total = lines.empty() ? 0 : lines.size() - 1;
  for (const auto& l : lines) total += l.size();
  std::string text;
  text.reserve(total);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  return parseFilterText(std::move(text), tagsMap);
}

}  // namespace ls
