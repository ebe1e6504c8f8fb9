#pragma once
// The translation tables a loaded filter is shown with, read for the
// configured script, and a change of script in place: the tiers, categories
// and item names of the loaded filter are named anew without reading the
// file again, so unsaved edits and the undo journal stay.

#include <memory>
#include <string>
#include <string_view>

#include "filter/tags.h"
#include "translate/name_table.h"
#include "workspace/config.h"

namespace ls {

struct astEditorState;

struct EditorLabels {
  TagMap tagsMap;        // tag value -> name in the configured script
  NameTable mapping;     // English item name -> name in the configured script
  TagMap altTagsMap;     // the same in the other script
  NameTable altMapping;
  bool traditional = false;
};

// Rules the editor makes get a tier "custom_<6 hex digits>", which no
// vocabulary names; the tier list shows them under this name.
bool isCustomTier(std::string_view tier);
std::string_view customTierName(bool traditional);

// The tables of `config`'s game and script. Tokens of the rule headers in
// `filterText` that the vocabulary lacks get the labels the translation
// composes for them.
EditorLabels readEditorLabels(const std::string& workDir, const Config& config, std::string_view filterText);

// The header lines of every rule `st` holds (document, baseline and undo
// and redo journals), one per line: the tokens its labels must cover.
std::string ruleHeaderText(const astEditorState& st);

// A copy of `st` shown with `labels`: each rule of the document, baseline
// and journals gets its type and tier names from them. The document, its
// unsaved state, the journals and everything else stay as they were; rule
// nodes are replaced by renamed copies, shared where they were shared.
std::shared_ptr<astEditorState> relabeledState(const astEditorState& st, EditorLabels labels);

}  // namespace ls
