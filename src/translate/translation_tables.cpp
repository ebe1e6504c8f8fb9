#include "translate/translation_tables.h"

#include <nlohmann/json.hpp>

#include "workspace/paths.h"
#include "common/files.h"
#include "common/json_form.h"
#include "common/text.h"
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
  auto text = readFile(translationMappingPath(workDir, c), FileKind::Mapping);
  if (!text) return table;
  const std::optional<json> parsed = parseJsonTree(*text);
  if (!parsed || !parsed->is_object()) return table;
  const json& j = *parsed;
  table.reserve(j.size());
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it->is_string()) table.emplace(it.key(), it->get<std::string>());
  }
  return table;
}


NameTable loadTagsMap(const std::string& workDir, const Config& c) {
  auto file = readAnnotationFile(annotationFilePath(workDir, c));
  if (!file || !file->tags) return {};
  return std::move(*file->tags);
}


namespace {

// Reads a top-level object of texts straight into the table: a mapping may
// hold tens of thousands of names, and building a tree first would double
// the work of every translation run.
class MappingReader : public nlohmann::json_sax<json> {
 public:
  explicit MappingReader(StrictMapping& out) : out_(out) {}
  bool null() override { return wrongValue(); }
  bool boolean(bool) override { return wrongValue(); }
  bool number_integer(number_integer_t) override { return wrongValue(); }
  bool number_unsigned(number_unsigned_t) override { return wrongValue(); }
  bool number_float(number_float_t, const string_t&) override { return wrongValue(); }
  bool string(string_t& val) override {
    if (depth_ != 1) return wrongValue();
    // A file saved before names were checked may hold one that would break
    // the filter lines it is written into: such an entry is left out.
    if (!filterValueProblem(key_, true).empty() || !filterValueProblem(val, false).empty()) return true;
    out_.table.insert_or_assign(std::move(key_), std::move(val));
    return true;
  }
  bool binary(binary_t&) override { return wrongValue(); }
  bool start_object(std::size_t) override {
    if (depth_++ != 0) return wrongValue();
    return true;
  }
  bool key(string_t& val) override {
    key_ = std::move(val);
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return wrongValue(); }
  bool end_array() override { return wrongValue(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    out_.error = e.what();
    return false;
  }

 private:
  bool wrongValue() {
    out_.error = depth_ == 0 ? "内容不是 JSON 对象" : "\"" + key_ + "\" 的值不是文本";
    return false;
  }
  StrictMapping& out_;
  std::string key_;
  int depth_ = 0;
};

}  // namespace

StrictMapping decodeMappingStrict(const std::string& text) {
  StrictMapping m;
  // A NUL byte ends the text for the library; what follows would be dropped unseen.
  if (text.find('\0') != std::string::npos) {
    m.error = "JSON 格式错误（含有 NUL 字节）";
    return m;
  }
  MappingReader reader(m);
  const bool ok = json::sax_parse(text, &reader);
  if (!ok || !m.error.empty()) {
    if (m.error.empty()) m.error = "内容不是 JSON 对象";
    m.table.clear();
  }
  return m;
}

std::optional<Annotations> readAnnotationFile(const std::string& path) {
  auto text = readFile(path, FileKind::Annotation);
  if (!text) return std::nullopt;
  return decodeAnnotations(*text);
}

std::optional<Annotations> decodeAnnotations(std::string_view text) {
  const std::optional<json> parsed = parseJsonTree(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const json& j = *parsed;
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
