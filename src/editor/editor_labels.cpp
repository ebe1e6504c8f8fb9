/*
 * Reads the name tables for the configured script and applies them to a state that is already
 * loaded. ruleHeaderText collects the headers of all rules held, journals included; given that
 * text, readEditorLabels can also name tokens the vocabulary lacks. relabeledState then works on a
 * copy of the state and swaps each rule node for a renamed one, because nodes are shared and must
 * not be written in place. Both walks need forEachList and forEachSnapshot together to reach every
 * rule.
 */
#include "editor/editor_labels.h"

#include <unordered_map>

#include "editor/alt_language.h"
#include "editor/state.h"
#include "editor/table_cache.h"
#include "translate/token_labels.h"
#include "translate/translation_tables.h"
#include "workspace/paths.h"

namespace ls {
namespace {

// Visits every block list of `st`: the document, the baseline and each
// journal entry's full snapshot, the entries folded into it included.
template <class State, class F>
void forEachList(State& st, F&& f) {
  // State is a template parameter so that the same walk serves a const state for reading and a
  // mutable copy for replacing.
  f(st.Blocks);
  f(st.originalBlks);
  // The lambda receives itself as `self` to recurse, since folded entries can hold further folded
  // entries. Single-block snapshots are not visited here.
  auto entry = [&](auto& self, auto& e) -> void {
    if (e.FullBlocks) f(*e.FullBlocks);
    for (auto& folded : e.Parts) self(self, folded);
  };
  for (auto& e : st.undoStack) entry(entry, e);
  for (auto& e : st.redoStack) entry(entry, e);
}

// Visits the block of every block snapshot of `entries`, folded entries included.
template <class Entries, class F>
void forEachSnapshot(Entries& entries, F&& f) {
  for (auto& e : entries) {
    for (auto& s : e.Snapshots) f(s.Block);
    forEachSnapshot(e.Parts, f);
  }
}

}  // namespace

// Tests the prefix alone; what follows "custom_" is not checked.
bool isCustomTier(std::string_view tier) { return tier.starts_with("custom_"); }

std::string_view customTierName(bool traditional) { return traditional ? "自訂" : "自定义"; }

EditorLabels readEditorLabels(const std::string& workDir, const Config& config, std::string_view filterText) {
  const bool poe2 = isPoe2(config), traditional = languageOf(config) == "tw";
  const NameTable tags = cachedAnnotationTags(annotationFilePath(workDir, config), poe2, traditional);
  EditorLabels labels;
  labels.traditional = traditional;
  labels.tagsMap = TagMap(tags.begin(), tags.end());
  // Tokens of another release compose as the translation composes them.
  for (auto& [token, label] : composedTokenLabels(filterText, tags, poe2, traditional)) {
    // emplace leaves an existing entry alone, so the vocabulary's own name wins over a composed
    // one.
    labels.tagsMap.emplace(token, std::move(label));
  }
  labels.mapping = cachedTable("mapping", FileKind::Mapping, translationMappingPath(workDir, config),
                               [&] { return loadMapping(workDir, config); });
  AltLanguageData alt = loadAltLanguageData(workDir, config);
  labels.altMapping = std::move(alt.altMapping);
  labels.altTagsMap = std::move(alt.altTagsMap);
  return labels;
}

std::string ruleHeaderText(const astEditorState& st) {
  std::string text;
  auto add = [&](const FilterBlock& b) {
    if (!b.isRule()) return;
    text += b.RuleData->HeaderLine.view();
    text += '\n';
  };
  // A rule held in several lists adds its header once for each; repeats are not removed.
  forEachList(st, [&](const BlockList& list) { list.forEach([&](size_t, const FilterBlock& b) { add(b); }); });
  forEachSnapshot(st.undoStack, add);
  forEachSnapshot(st.redoStack, add);
  return text;
}

std::shared_ptr<astEditorState> relabeledState(const astEditorState& st, EditorLabels labels) {
  auto out = std::make_shared<astEditorState>(st);
  out->tagsMap = std::move(labels.tagsMap);
  out->mapping = std::move(labels.mapping);
  out->altTagsMap = std::move(labels.altTagsMap);
  out->altMapping = std::move(labels.altMapping);
  out->traditional = labels.traditional;

  // Made only after the new tables have moved into `out`, as it translates from the map there.
  TagTranslator translate(out->tagsMap);
  // One renamed copy per node, so that lists sharing a node share its copy.
  std::unordered_map<const RuleNode*, std::shared_ptr<const RuleNode>> renamed;
  auto rename = [&](const std::shared_ptr<const RuleNode>& node) -> std::shared_ptr<const RuleNode> {
    // Keyed by the old node's address. This is sound because `st` keeps every old node alive
    // throughout, so no address can be reused for another node while lists in `out` let go of
    // theirs.
    auto [it, fresh] = renamed.try_emplace(node.get());
    if (!fresh) return it->second;
    auto copy = std::make_shared<RuleNode>(*node);
    RuleMeta& m = copy->Meta;
    m.TypeCn = translate(m.TypePath);
    if (!m.Tier.empty()) {
      m.TierCn = translate(m.Tier);
      // A tier the editor made has no label of its own.
      if (m.TierCn.view() == m.Tier.view() && isCustomTier(m.Tier.view())) {
        m.TierCn = SharedText(std::string(customTierName(labels.traditional)));
      }
    }
    it->second = std::move(copy);
    return it->second;
  };
  BlockList::RebuiltChunks rebuilt;
  forEachList(*out, [&](BlockList& list) { list.replaceRules(rename, rebuilt); });
  auto snapshot = [&](FilterBlock& b) {
    // Blocks without a rule node are passed over, as rename dereferences the pointer it gets.
    if (b.RuleData) b.RuleData = rename(b.RuleData);
  };
  forEachSnapshot(out->undoStack, snapshot);
  forEachSnapshot(out->redoStack, snapshot);
  return out;
}

}  // namespace ls
