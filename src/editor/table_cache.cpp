#include "editor/table_cache.h"

#include <array>
#include <map>
#include <optional>
#include <mutex>

#include "common/files.h"
#include "translate/translation_tables.h"
#include "translate/shipped_annotations.h"

namespace ls {
namespace {

struct Entry {
  std::string bytes;
  NameTable table;
};

std::mutex cacheMu;
std::map<std::string, Entry>& cache() {
  static std::map<std::string, Entry> entries;
  return entries;
}

}  // namespace

NameTable cachedTable(const std::string& kind, FileKind fileKind, const std::string& path,
                      const std::function<NameTable()>& decode) {
  std::optional<std::string> bytes = readFile(path, fileKind);
  if (!bytes) return decode();
  const std::string key = kind + '\n' + path;
  {
    std::lock_guard<std::mutex> lock(cacheMu);
    auto it = cache().find(key);
    if (it != cache().end() && it->second.bytes == *bytes) return it->second.table;
  }
  NameTable table = decode();
  // Kept only when the file did not change while `decode` read it, so that
  // the bytes kept are the bytes the table was made of.
  if (readFile(path, fileKind) == bytes) {
    std::lock_guard<std::mutex> lock(cacheMu);
    cache()[key] = Entry{std::move(*bytes), table};
  }
  return table;
}

NameTable cachedStrictMapping(const std::string& path) {
  return cachedTable("strict mapping", FileKind::Mapping, path, [&] {
    auto text = readFile(path, FileKind::Mapping);
    if (!text) return NameTable();
    StrictMapping m = decodeMappingStrict(*text);
    return m.error.empty() ? std::move(m.table) : NameTable();  // all or nothing
  });
}

namespace {

// The shipped tables never change while the program runs: decoded once.
const NameTable& shippedTags(bool poe2, bool traditional) {
  static const std::array<NameTable, 4> tables = [] {
    std::array<NameTable, 4> t;
    for (int i = 0; i < 4; ++i) {
      auto decoded = decodeAnnotations(shippedAnnotationText(i >= 2, i % 2 == 1));
      if (decoded && decoded->tags) t[static_cast<size_t>(i)] = std::move(*decoded->tags);
    }
    return t;
  }();
  return tables[(poe2 ? 2 : 0) + (traditional ? 1 : 0)];
}

}  // namespace

NameTable cachedAnnotationTags(const std::string& path, bool poe2, bool traditional) {
  NameTable tags = cachedTable("annotation tags", FileKind::Annotation, path, [&] {
    auto file = readAnnotationFile(path);
    return file && file->tags ? std::move(*file->tags) : NameTable();
  });
  for (const auto& [token, label] : shippedTags(poe2, traditional)) tags.emplace(token, label);  // the user's stay
  return tags;
}

}  // namespace ls
