/*
 * Builds the vocabulary of a run by reading the user's annotation file first and then filling its
 * gaps from the shipped texts. A file that is missing or unusable leaves the tables empty, so the
 * shipped entries fill them and the run goes on. Glossary and words are loaded beside these
 * tables, not merged into them.
 */
#include "translate/annotation_layers.h"

#include <nlohmann/json.hpp>

#include "common/files.h"
#include "common/json_form.h"
#include "translate/shipped_annotations.h"
#include "translate/translation_tables.h"
#include "workspace/paths.h"

namespace ls {
namespace {

// Adds the entries of `from` that `to` lacks; how many.
size_t fillGaps(NameTable& to, const std::optional<NameTable>& from) {
  size_t added = 0;
  if (!from) return added;
  // emplace leaves an existing key alone, which is what lets the user's entry win. With 3 entries
  // in `to` and 10 in `from`, 2 of them shared, it adds 8.
  for (const auto& [key, zh] : *from) added += to.emplace(key, zh).second ? 1 : 0;
  return added;
}

// The string members of a JSON object text's `member` object (of the whole
// object when `member` is empty).
NameTable stringsOf(std::string_view text, const char* member) {
  NameTable out;
  const std::optional<JsonTree> doc = parseJsonTree(text);
  if (!doc || !doc->is_object()) return out;
  // Points into doc, which must outlive the loop below.
  const JsonTree* table = &*doc;
  if (*member) {
    auto it = doc->find(member);
    if (it == doc->end() || !it->is_object()) return out;
    table = &*it;
  }
  for (auto it = table->begin(); it != table->end(); ++it) {
    // Members that are not strings are skipped without failing the rest.
    if (it->is_string()) out.emplace(it.key(), it->get<std::string>());
  }
  return out;
}

}  // namespace

NameTable shippedGlossary(bool poe2, bool traditional) {
  return stringsOf(shippedGlossaryText(poe2, traditional), "terms");
}

NameTable shippedCommonWords(bool poe2, bool traditional) {
  return stringsOf(shippedCommonWordsText(poe2, traditional), "");
}

AnnotationVocabulary loadAnnotationVocabulary(const WorkEnv& env, const Config& c) {
  AnnotationVocabulary v;
  const bool poe2 = isPoe2(c);
  const bool traditional = languageOf(c) == "tw";

  const std::string path = annotationFilePath(env.workDir, c);
  if (std::optional<std::string> text = readFile(path, FileKind::Annotation)) {
    if (std::optional<Annotations> user = decodeAnnotations(*text)) {
      // Either part may be absent from the file; its table then stays empty until the shipped one
      // fills it.
      if (user->sections) v.sections = std::move(*user->sections);
      if (user->tags) v.tags = std::move(*user->tags);
      env.logf("已加载注释: %zu 章节, %zu 标签", v.sections.size(), v.tags.size());
    } else {
      env.logf("[警告] 注释文件格式错误，已改用内置注释: %s", path.c_str());
    }
  } else if (pathExists(path)) {
    env.logf("[警告] 注释文件无法读取，已改用内置注释: %s", path.c_str());
  }

  // The shipped texts are part of the program and decode; a test keeps it so.
  const std::optional<Annotations> shipped = decodeAnnotations(shippedAnnotationText(poe2, traditional));
  // Must follow the user's entries: filled first, the shipped ones would block them.
  const size_t addedSections = shipped ? fillGaps(v.sections, shipped->sections) : 0;
  const size_t addedTags = shipped ? fillGaps(v.tags, shipped->tags) : 0;
  if (addedSections > 0 || addedTags > 0) {
    env.logf("已补充内置注释: %zu 章节, %zu 标签", addedSections, addedTags);
  }

  v.glossary = shippedGlossary(poe2, traditional);
  v.words = shippedCommonWords(poe2, traditional);
  return v;
}

}  // namespace ls
