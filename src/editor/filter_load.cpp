#include "editor/filter_load.h"

#include "common/files.h"
#include "filter/filter_file.h"
#include "common/status.h"
#include "editor/alt_language.h"
#include "editor/state.h"
#include "editor/table_cache.h"
#include "filter/parser.h"
#include "translate/token_labels.h"
#include "translate/translation_tables.h"
#include "workspace/paths.h"

namespace ls {

std::string readFilterText(const std::string& path) {
  std::string text;
  if (Status s = readFilterFile(path, text); !s.ok()) throw UserError(s.error);
  return text;
}

std::shared_ptr<astEditorState> readEditorState(const std::string& workDir, const Config& config,
                                                const std::string& path) {
  const bool poe2 = isPoe2(config), traditional = languageOf(config) == "tw";
  const NameTable tags = cachedAnnotationTags(annotationFilePath(workDir, config), poe2, traditional);
  std::string text = readFilterText(path);
  auto state = std::make_shared<astEditorState>();
  state->tagsMap = TagMap(tags.begin(), tags.end());
  // Tokens of another release compose as the translation composes them.
  for (auto& [token, label] : composedTokenLabels(text, tags, poe2, traditional)) {
    state->tagsMap.emplace(token, std::move(label));
  }
  state->mapping = cachedTable("mapping", FileKind::Mapping, translationMappingPath(workDir, config),
                               [&] { return loadMapping(workDir, config); });
  AltLanguageData alt = loadAltLanguageData(workDir, config);
  state->altMapping = std::move(alt.altMapping);
  state->altTagsMap = std::move(alt.altTagsMap);

  state->filepath = path;
  state->Blocks = BlockList(parseFilterText(std::move(text), state->tagsMap));
  state->originalBlks = state->Blocks;  // shares every block until one is edited
  return state;
}

}  // namespace ls
