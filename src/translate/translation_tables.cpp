#include "translate/translation_tables.h"

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/paths.h"
#include "common/files.h"
#include "translate/mapping_paths.h"
#include "translate/shipped_annotations.h"

namespace ls {
namespace {

using nlohmann::json;

// An object of texts into `out`; false when `j` is not one.
bool textObject(const json& j, NameTable& out, std::string* error) {
  if (!j.is_object()) {
    if (error) *error = "内容不是 JSON 对象";
    return false;
  }
  out.reserve(j.size());
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it->is_string()) {
      if (error) *error = "\"" + it.key() + "\" 的值不是文本";
      return false;
    }
    out.emplace(it.key(), it->get<std::string>());
  }
  return true;
}

}  // namespace

std::string translationMappingPath(const std::string& workDir, const Config& c) {
  const std::string& name = c.translation.mappingFile;
  if (name.empty() || name == "mapping.json") return mappingFileNames(workDir, c).flat;
  return joinPath({workDir, name});
}

NameTable loadMapping(const std::string& workDir, const Config& c) {
  NameTable table;
  auto text = readFile(translationMappingPath(workDir, c));
  if (!text) return table;
  const json j = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return table;
  table.reserve(j.size());
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it->is_string()) table.emplace(it.key(), it->get<std::string>());
  }
  return table;
}

NameTable loadMapping(const App& app) { return loadMapping(app.baseDir(), app.loadConfig()); }

NameTable loadTagsMap(const std::string& workDir, const Config& c) {
  installShippedAnnotations(workDir);
  auto file = readAnnotationFile(annotationFilePath(workDir, c));
  if (!file || !file->tags) return {};
  return std::move(*file->tags);
}

NameTable loadTagsMap(const App& app) { return loadTagsMap(app.baseDir(), app.loadConfig()); }

StrictMapping decodeMappingStrict(const std::string& text) {
  StrictMapping m;
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    m.error = e.what();
    return m;
  }
  if (!textObject(j, m.table, &m.error)) m.table.clear();
  return m;
}

std::optional<Annotations> readAnnotationFile(const std::string& path) {
  auto text = readFile(path);
  if (!text) return std::nullopt;
  const json j = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  Annotations a;
  for (const char* key : {"sections", "tags"}) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) continue;  // that table is absent
    NameTable table;
    if (!textObject(*it, table, nullptr)) return std::nullopt;
    (key[0] == 's' ? a.sections : a.tags) = std::move(table);
  }
  return a;
}

}  // namespace ls
