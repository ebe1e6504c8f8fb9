#include "editor/alt_language.h"

#include "app/app.h"
#include "app/paths.h"
#include "common/files.h"
#include "translate/builtin_class_names.h"
#include "translate/translation_tables.h"

namespace ls {

AltLanguageData loadAltLanguageData(const std::string& workDir, const Config& c) {
  const std::string other = languageOf(c) == "tw" ? "cn" : "tw";
  const std::string version = versionFolder(c);
  AltLanguageData alt;
  alt.altMapping = builtinClassNames(isPoe2(c), other == "tw");
  if (auto text = readFile(joinPath({workDir, "mappings", version, other, "mapping.json"}))) {
    // All or nothing: a file with one value that is not a text adds nothing.
    StrictMapping m = decodeMappingStrict(*text);
    if (m.error.empty()) {
      for (auto& [en, cn] : m.table) alt.altMapping.insert_or_assign(en, std::move(cn));
    }
  }
  const auto file = readAnnotationFile(joinPath({workDir, "annotations", version, other, "filter_annotations.json"}));
  if (file && file->tags) alt.altTagsMap = TagMap(file->tags->begin(), file->tags->end());
  return alt;
}

AltLanguageData App::loadAltLanguageData() { return ls::loadAltLanguageData(baseDir(), loadConfig()); }

}  // namespace ls
