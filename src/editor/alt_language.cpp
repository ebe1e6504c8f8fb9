/*
 * Picks the script that is not configured and builds its two tables: class names overlaid with the
 * mapping file, and tags from the annotation file. Both paths share the game's version folder and
 * differ from the configured language only in `other`.
 */
#include "editor/alt_language.h"

#include "workspace/paths.h"
#include "common/files.h"
#include "editor/table_cache.h"
#include "translate/builtin_class_names.h"

namespace ls {

AltLanguageData loadAltLanguageData(const std::string& workDir, const Config& c) {
  const std::string other = languageOf(c) == "tw" ? "cn" : "tw";
  const std::string version = versionFolder(c);
  AltLanguageData alt;
  alt.altMapping = builtinClassNames(isPoe2(c), other == "tw");
  NameTable mapping = cachedStrictMapping(joinPath({workDir, "mappings", version, other, "mapping.json"}));
  // Overwrites on purpose: the file's name wins over a built-in one.
  for (auto& [en, cn] : mapping) alt.altMapping.insert_or_assign(en, std::move(cn));
  const NameTable tags =
      cachedAnnotationTags(joinPath({workDir, "annotations", version, other, "filter_annotations.json"}), isPoe2(c),
                           other == "tw");
  alt.altTagsMap = TagMap(tags.begin(), tags.end());
  return alt;
}

}  // namespace ls
