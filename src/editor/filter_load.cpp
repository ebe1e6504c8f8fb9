/*
 * Turns a filter file into a new editor state: the text is read first, the translation tables are
 * read with that text at hand, and the parser then builds the blocks with the tag table. A file
 * that cannot be read throws before a state is made.
 */
#include "editor/filter_load.h"

#include "common/files.h"
#include "filter/filter_file.h"
#include "common/status.h"
#include "editor/editor_labels.h"
#include "editor/state.h"
#include "filter/parser.h"

namespace ls {

std::string readFilterText(const std::string& path) {
  std::string text;
  if (Status s = readFilterFile(path, text); !s.ok()) throw UserError(s.error);
  return text;
}

std::shared_ptr<astEditorState> readEditorState(const std::string& workDir, const Config& config,
                                                const std::string& path) {
  std::string text = readFilterText(path);
  EditorLabels labels = readEditorLabels(workDir, config, text);
  auto state = std::make_shared<astEditorState>();
  state->tagsMap = std::move(labels.tagsMap);
  state->mapping = std::move(labels.mapping);
  state->altTagsMap = std::move(labels.altTagsMap);
  state->altMapping = std::move(labels.altMapping);
  state->traditional = labels.traditional;

  state->filepath = path;
  // The parser takes the text over here, so the labels, which need it too, are read before.
  state->Blocks = BlockList(parseFilterText(std::move(text), state->tagsMap));
  state->originalBlks = state->Blocks;  // shares every block until one is edited
  return state;
}

}  // namespace ls
