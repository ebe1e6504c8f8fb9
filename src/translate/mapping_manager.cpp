#include "translate/mapping_manager.h"

#include <algorithm>
#include <map>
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

// Adds the text items of one category to `into`, replacing entries of the same name.
void collect(std::map<std::string, MappingItem>& into, const json& items, const std::string& category,
             bool custom) {
  forEachTextItem(items, [&](const std::string& en, const std::string& cn) {
    into[en] = MappingItem{en, cn, category, custom};
  });
}

std::vector<MappingItem> values(std::map<std::string, MappingItem>& byName) {
  std::vector<MappingItem> out;
  out.reserve(byName.size());
  for (auto& [en, item] : byName) out.push_back(std::move(item));
  return out;
}

}  // namespace

void to_json(Json& j, const std::optional<std::vector<MappingItem>>& m) {
  if (!m) {
    j = Json(nullptr);
    return;
  }
  j = Json::array();
  for (const MappingItem& item : *m) j.push_back(item);
}

std::vector<MappingCategoryInfo> getMappingCategories(const std::string& dir) {
  const Config c = loadConfig(dir);
  const json db = loadMappingDb(dir, c);
  const json custom = loadMappingCustom(dir, c);
  const json* dbCats = objectMember(db, "categories");
  const json* userCats = objectMember(custom, "categories");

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

std::vector<MappingItem> getMappingItems(const std::string& dir, const std::string& category) {
  const Config c = loadConfig(dir);
  const json db = loadMappingDb(dir, c);
  const json custom = loadMappingCustom(dir, c);
  std::map<std::string, MappingItem> byName;
  if (const json* items = categoryItems(objectMember(db, "categories"), category)) {
    collect(byName, *items, category, false);
  }
  if (const json* items = categoryItems(objectMember(custom, "categories"), category)) {
    collect(byName, *items, category, true);
  }
  return values(byName);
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

void saveMappingItem(const std::string& dir, const std::string& category, const std::string& en, const std::string& cn) {
  if (en.empty() || cn.empty()) throw UserError("英文名和中文名不能为空");
  // The English name is written into filters between quotes, the Chinese one
  // into comment lines.
  if (const std::string problem = filterValueProblem(en, true); !problem.empty()) throw UserError("英文名" + problem);
  if (const std::string problem = filterValueProblem(cn, false); !problem.empty()) throw UserError("中文名" + problem);
  const std::string name = category.empty() ? kCustomCategory : category;
  EditedSet set = loadForEdit(dir);
  json& cats = objectToEdit(set.custom, "categories", set.files.custom);
  json& items = objectToEdit(objectToEdit(cats, name, set.files.custom), "items", set.files.custom);
  items[en] = cn;
  saved(saveMappingCustom(dir, set.config, set.custom));
  saved(writeFlatMapping(dir, set.config, set.db, set.custom));
}

void deleteMappingItem(const std::string& dir, const std::string& category, const std::string& en) {
  EditedSet set = loadForEdit(dir);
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

std::optional<std::vector<MappingItem>> searchMapping(const std::string& dir, const std::string& query) {
  if (query.empty()) return std::nullopt;
  const std::string needle = lowerCaseText(query);
  const Config c = loadConfig(dir);
  const json db = loadMappingDb(dir, c);
  const json custom = loadMappingCustom(dir, c);
  std::map<std::string, MappingItem> byName;
  for (const auto& [file, isCustom] : {std::pair<const json*, bool>{&db, false}, {&custom, true}}) {
    const json* cats = objectMember(*file, "categories");
    if (!cats) continue;
    for (auto it = cats->begin(); it != cats->end(); ++it) {
      if (const json* items = objectMember(*it, "items")) collect(byName, *items, it.key(), isCustom);
    }
  }
  std::map<std::string, MappingItem> hits;
  for (auto& [en, item] : byName) {
    if (lowerCaseText(item.En).find(needle) != std::string::npos ||
        lowerCaseText(item.Cn).find(needle) != std::string::npos) {
      hits.emplace(en, std::move(item));
    }
  }
  if (hits.empty()) return std::nullopt;
  return values(hits);
}

}  // namespace ls
