/*
 * Composes Chinese labels for the type and tier tokens of a filter that the vocabulary in `tags`
 * lacks. One pass over the text finds the rule headers, splits the tag values in their comments
 * into tokens and hands each unknown token to the composer once. A token it cannot label is left
 * out of the result.
 */
#include "translate/token_labels.h"

#include <memory>
#include <unordered_set>

#include "translate/annotation_layers.h"
#include "translate/label_compose.h"
#include "translate/line_patterns.h"

namespace ls {

NameTable composedTokenLabels(std::string_view filterText, const NameTable& tags, bool poe2, bool traditional) {
  NameTable out;
  std::unordered_set<std::string_view> tried;  // views into filterText
  // Built on the first unknown token only: a release the vocabulary covers
  // pays for the scan alone.
  NameTable glossary, words;
  // Declared after the two tables it is built from, so it is destroyed before them.
  std::unique_ptr<LabelComposer> composer;
  const NameTable noSections;
  auto consider = [&](std::string_view token) {
    // The insert comes last and also remembers tokens that get no label, so a repeated one is not
    // composed again.
    if (token.empty() || tags.find(token) != tags.end() || !tried.insert(token).second) return;
    if (!composer) {
      glossary = shippedGlossary(poe2, traditional);
      words = shippedCommonWords(poe2, traditional);
      composer = std::make_unique<LabelComposer>(noSections, tags, glossary, words);
    }
    if (std::optional<std::string> zh = composer->token(token)) out.emplace(token, std::move(*zh));
  };
  size_t pos = 0;
  while (pos < filterText.size()) {
    size_t nl = filterText.find('\n', pos);
    if (nl == std::string_view::npos) nl = filterText.size();
    std::string_view line = filterText.substr(pos, nl - pos), comment;
    pos = nl + 1;
    while (!line.empty() && (line[0] == '#' || line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
    // Leading '#' and blanks are already gone, so a commented-out rule is scanned like a live one.
    if (!matchRuleHeader(line, &comment)) continue;
    forEachTag(comment, [&](std::string_view key, std::string_view value) {
      if (key != "type" && key != "tier") return;
      while (true) {
        // A value may chain tokens: "a->b->c" yields "a", "b" and "c".
        const size_t arrow = value.find("->");
        consider(value.substr(0, arrow));
        if (arrow == std::string_view::npos) break;
        value.remove_prefix(arrow + 2);
      }
    });
  }
  return out;
}

}  // namespace ls
