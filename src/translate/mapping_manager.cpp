#include "translate/mapping_manager.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/status.h"
#include "common/text.h"
#include "translate/lower_case.h"
#include "translate/mapping_db.h"
#include "translate/mapping_paths.h"
#include "translate/mapping_records.h"
#include "translate/mapping_tree.h"

namespace ls {
namespace {

using nlohmann::json;

constexpr const char* kCustomCategory = "自定义";

UserError notOverwritten(const std::string& file, const std::string& damage) {
  return UserError("保存失败: " + file + " 无法按预期读取（" + damage + "），为免覆盖其中的内容未作修改；请修复或移走该文件");
}

// The "items" object of category `name` in a file's "categories".
const json* categoryItems(const json* cats, const std::string& name) {
  if (!cats) return nullptr;
  const json* cat = objectMember(*cats, name);
  return cat ? objectMember(*cat, "items") : nullptr;
}

// Rows offset.. of `count` rows, at most `limit`, each made by `row(i)`.
template <class Row>
MappingPage pageOf(size_t count, int offset, int limit, Row&& row) {
  const size_t from = std::min(count, static_cast<size_t>(std::max(offset, 0)));
  const size_t to = from + std::min(count - from, static_cast<size_t>(std::max(limit, 0)));
  MappingPage page{static_cast<int>(count), static_cast<int>(from), {}};
  page.Items.reserve(to - from);
  for (size_t i = from; i < to; ++i) page.Items.push_back(row(i));
  return page;
}

// Forgets the reader's snapshot when an edit ends, written or not: a
// failed edit may have written some files of the set.
struct ForgetOnExit {
  MappingReader& reader;
  ~ForgetOnExit() { reader.forget(); }
};

}  // namespace

std::vector<MappingCategoryInfo> getMappingCategories(MappingReader& reader, const std::string& dir) {
  const Config c = loadConfig(dir);
  const auto snap = reader.read(dir, c);
  const json* dbCats = objectMember(snap->db(), "categories");
  const json* userCats = objectMember(snap->custom(), "categories");

  std::vector<MappingCategoryInfo> rows;
  if (const json* items = categoryItems(userCats, kCustomCategory); items && !items->empty()) {
    rows.push_back({kCustomCategory, static_cast<int>(items->size()), true});
  }
  const auto& listed = fetchCategoriesForVersion(c);
  for (const std::string& name : listed) {
    const json* dbItems = categoryItems(dbCats, name);
    if (!dbItems) continue;
    size_t count = dbItems->size();
    if (const json* userItems = categoryItems(userCats, name)) {
      for (auto it = userItems->begin(); it != userItems->end(); ++it) count += !dbItems->contains(it.key());
    }
    if (count > 0) rows.push_back({name, static_cast<int>(count), false});
  }
  if (userCats) {
    for (auto it = userCats->begin(); it != userCats->end(); ++it) {
      if (it.key() == kCustomCategory) continue;
      if (std::find(listed.begin(), listed.end(), it.key()) != listed.end()) continue;
      const json* items = objectMember(*it, "items");
      if (items && !items->empty()) rows.push_back({it.key(), static_cast<int>(items->size()), true});
    }
  }
  return rows;
}

MappingPage getMappingItems(MappingReader& reader, const std::string& dir, const std::string& category, int offset,
                            int limit) {
  const auto snap = reader.read(dir, loadConfig(dir));
  const std::vector<MappingEntry>& entries = snap->category(category);
  return pageOf(entries.size(), offset, limit, [&](size_t i) { return entries[i].item(); });
}

namespace {

// The database and the user's entries of one edit, both read as expected:
// a file that is not is never written over, and without it the merged
// mapping would lose its entries. The refusal names the file and the reason.
struct EditedSet {
  Config config;
  MappingFiles files;
  json db, custom;
};

EditedSet loadForEdit(const std::string& dir) {
  EditedSet set{loadConfig(dir), {}, {}, {}};
  set.files = mappingFileNames(dir, set.config);
  std::string damage;
  set.custom = loadMappingCustom(dir, set.config, &damage);
  if (!damage.empty()) throw notOverwritten(set.files.custom, damage);
  set.db = loadMappingDb(dir, set.config, &damage);
  if (!damage.empty()) throw notOverwritten(set.files.db, damage);
  return set;
}

void saved(const Status& s) {
  if (!s.ok()) throw UserError("保存失败: " + s.error);
}

// The member `key` of `parent` as an object, made when it is missing or
// null; a member holding anything else would be lost, so the edit stops.
json& objectToEdit(json& parent, const std::string& key, const std::string& file) {
  json& member = parent[key];
  if (member.is_null()) member = json::object();
  if (!member.is_object()) throw notOverwritten(file, "\"" + key + "\" 不是 JSON 对象");
  return member;
}

}  // namespace

void saveMappingItem(MappingReader& reader, const std::string& dir, const std::string& category, const std::string& en,
                     const std::string& cn) {
  if (en.empty() || cn.empty()) throw UserError("英文名和中文名不能为空");
  // The English name is written into filters between quotes, the Chinese one
  // into comment lines.
  if (const std::string problem = filterValueProblem(en, true); !problem.empty()) throw UserError("英文名" + problem);
  if (const std::string problem = filterValueProblem(cn, false); !problem.empty()) throw UserError("中文名" + problem);
  const std::string name = category.empty() ? kCustomCategory : category;
  EditedSet set = loadForEdit(dir);
  ForgetOnExit forget{reader};
  json& cats = objectToEdit(set.custom, "categories", set.files.custom);
  json& items = objectToEdit(objectToEdit(cats, name, set.files.custom), "items", set.files.custom);
  items[en] = cn;
  saved(saveMappingCustom(dir, set.config, set.custom));
  saved(writeFlatMapping(dir, set.config, set.db, set.custom));
}

void deleteMappingItem(MappingReader& reader, const std::string& dir, const std::string& category,
                       const std::string& en) {
  EditedSet set = loadForEdit(dir);
  ForgetOnExit forget{reader};
  if (json* cats = objectMember(set.custom, "categories")) {
    json* cat = objectMember(*cats, category);
    if (json* items = cat ? objectMember(*cat, "items") : nullptr) {
      items->erase(en);
      if (items->empty()) cats->erase(category);
    }
  }
  // The category's "count" and the file's "meta" describe the last scrape and stay.
  if (json* cats = objectMember(set.db, "categories")) {
    json* cat = objectMember(*cats, category);
    if (json* items = cat ? objectMember(*cat, "items") : nullptr) items->erase(en);
  }
  saved(saveMappingCustom(dir, set.config, set.custom));
  saved(saveMappingDb(dir, set.config, set.db));
  saved(writeFlatMapping(dir, set.config, set.db, set.custom));
}

std::optional<MappingPage> searchMapping(MappingReader& reader, const std::string& dir, const std::string& query,
                                         int offset, int limit) {
  if (query.empty()) return std::nullopt;
  const std::string needle = lowerCaseText(query);
  const auto snap = reader.read(dir, loadConfig(dir));
  const std::vector<const MappingEntry*> hits = snap->search(needle);
  if (hits.empty()) return std::nullopt;
  return pageOf(hits.size(), offset, limit, [&](size_t i) { return hits[i]->item(); });
}

}  // namespace ls
