#include "editor/filter_load.h"

#include <sys/stat.h>

#include <cstdint>

#include "common/files.h"
#include "common/status.h"
#include "editor/alt_language.h"
#include "editor/state.h"
#include "editor/table_cache.h"
#include "filter/parser.h"
#include "translate/translation_tables.h"
#include "workspace/paths.h"

namespace ls {

std::string readFilterText(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    // A device or a pipe would be read without end (/dev/zero) or block.
    if (!S_ISREG(st.st_mode)) throw UserError("不是普通文件: " + path);
    if (static_cast<uint64_t>(st.st_size) > kMaxFilterBytes) throw UserError("文件过大（上限 64 MB）: " + path);
  }
  std::string text;
  if (Status s = readWholeFile(path, text, kMaxFilterBytes); !s.ok()) throw UserError(s.error);
  // The game reads filters as UTF-8 text with line feeds; anything else would
  // load as a document without rules and be saved back as such.
  if (text.find('\0') != std::string::npos || text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    throw UserError("不是文本过滤器文件（二进制或 UTF-16 编码）: " + path);
  }
  if (text.find('\n') == std::string::npos && text.find('\r') != std::string::npos) {
    throw UserError("不支持只用 CR 换行的文件: " + path);
  }
  return text;
}

std::shared_ptr<astEditorState> readEditorState(const std::string& workDir, const Config& config,
                                                const std::string& path) {
  const NameTable tags = cachedAnnotationTags(annotationFilePath(workDir, config), isPoe2(config), languageOf(config) == "tw");
  auto state = std::make_shared<astEditorState>();
  state->tagsMap = TagMap(tags.begin(), tags.end());
  state->mapping = cachedTable("mapping", translationMappingPath(workDir, config),
                               [&] { return loadMapping(workDir, config); });
  AltLanguageData alt = loadAltLanguageData(workDir, config);
  state->altMapping = std::move(alt.altMapping);
  state->altTagsMap = std::move(alt.altTagsMap);

  state->filepath = path;
  state->Blocks = BlockList(parseFilterText(readFilterText(path), state->tagsMap));
  state->originalBlks = state->Blocks;  // shares every block until one is edited
  return state;
}

}  // namespace ls
