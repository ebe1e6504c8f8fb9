/*
 * Reads the tags and strictness tokens of a header comment into a rule, and translates tag values
 * part by part. TagTranslator puts a cache in front of edTranslateTagValue, so equal values met
 * again cost one lookup.
 */
#include "filter/tags.h"

#include "filter/header_match.h"
#include "filter/model.h"
#include "filter/text_util.h"

namespace ls {

void parseTagComment(const SharedText& shared, RuleNode& node) {
  const std::string_view comment = shared.view();
  thread_local std::vector<std::string_view> tags;  // reused: this runs for every rule of a file
  tags.clear();
  size_t pos = 0;
  TagMatch tag;
  while (nextTag(comment, pos, tag)) {
    tags.push_back(tag.whole);
    if (tag.key == "tier") {
      node.Meta.Tier = shared.sub(tag.value);
    } else if (tag.key == "type") {
      node.Meta.TypePath = shared.sub(tag.value);
    }
  }
  // A second scan from the start of the comment: in Tags the strictness tokens therefore follow
  // all the other tags, wherever they stood. If a letter occurs twice, the later number wins.
  pos = 0;
  StrictnessMatch st;
  while (nextStrictnessTag(comment, pos, st)) {
    tags.push_back(st.whole);
    int n = intOrZero(st.digits);
    if (st.letter == 'D') {
      node.Meta.DisplayTier = n;
    } else {
      node.Meta.HideTier = n;
    }
  }
  node.Tags.assign(tags);
}

std::optional<int> edExtractTierNum(std::string_view tier) {
  auto digits = matchTierNumber(tier);
  if (!digits) return std::nullopt;
  return intOrZero(*digits);
}

std::string edTranslateTagValue(std::string_view value, const TagMap& map) {
  if (map.empty()) return std::string(value);
  std::string out;
  out.reserve(value.size());
  // With a map of "a" to "X", "a->b" becomes "X->b". The loop ends only after the part behind the
  // last separator, so a trailing "->" is kept.
  while (true) {
    size_t sep = value.find("->");
    std::string_view part = value.substr(0, sep);
    auto it = map.find(part);
    if (it != map.end()) {
      out += it->second;
    } else {
      out += part;
    }
    if (sep == std::string_view::npos) break;
    out += "->";
    value.remove_prefix(sep + 2);
  }
  return out;
}

SharedText TagTranslator::operator()(const SharedText& value) {
  if (map_.empty()) return value;
  auto it = done_.find(value.view());
  if (it == done_.end()) {
    std::string translated = edTranslateTagValue(value, map_);
    // Reusing value when nothing changed avoids a second copy of the same text.
    SharedText text = translated == value.view() ? value : SharedText(std::move(translated));
    it = done_.emplace(value.view(), Entry{value, std::move(text)}).first;
  }
  return it->second.translated;
}

}  // namespace ls
