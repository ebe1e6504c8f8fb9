#include "translate/mapping_db.h"


#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "workspace/paths.h"
#include "common/clock.h"
#include "common/damaged_file.h"
#include "common/files.h"
#include "common/json_form.h"
#include "translate/builtin_class_names.h"
#include "translate/mapping_paths.h"
#include "translate/mapping_tree.h"

namespace ls {
namespace {

using nlohmann::json;

const std::vector<std::string> kPoe2Categories = {
    "Crossbows", "Quarterstaves", "Flails", "Foci", "Spears", "Sceptres", "Staves", "Wands",
    "One_Hand_Axes", "One_Hand_Maces", "One_Hand_Swords", "Two_Hand_Axes", "Two_Hand_Maces",
    "Two_Hand_Swords", "Bows", "Claws", "Daggers", "Body_Armours", "Boots", "Gloves", "Helmets", "Shields",
    "Bucklers", "Amulets", "Rings", "Belts", "Quivers", "Life_Flasks", "Mana_Flasks", "Jewels", "Talismans",
    "Skill_Gems", "Support_Gems", "Waystones", "Map_Fragments", "Stackable_Currency", "Charms", "Relics",
    "Omen", "Tablet", "Trial_Coins", "Vault_Keys", "Pinnacle_Keys", "Expedition_Logbooks",
    "Inscribed_Ultimatum", "Liquid_Emotions", "Fishing_Rods", "Augment", "Breachstones",
};

const std::vector<std::string> kPoe1Categories = {
    "Amulets", "Rings", "Belts", "Quivers", "Body_Armours", "Boots", "Gloves", "Helmets", "Shields", "Bows",
    "Claws", "Daggers", "Rune_Daggers", "One_Hand_Axes", "One_Hand_Maces", "One_Hand_Swords",
    "Thrusting_One_Hand_Swords", "Sceptres", "Staves", "Warstaves", "Wands", "Two_Hand_Axes",
    "Two_Hand_Maces", "Two_Hand_Swords", "Fishing_Rods", "Life_Flasks", "Mana_Flasks", "Hybrid_Flasks",
    "Utility_Flasks", "Jewels", "Abyss_Jewels", "Maps", "Map_Fragments", "Divination_Cards",
    "Stackable_Currency", "Skill_Gems", "Support_Gems", "Tinctures", "Idols", "Grafts", "Wombgifts",
    "Corpses", "Sanctum_Research", "Relics", "Contracts", "Blueprints", "Incubators", "Tattoo", "Omen",
    "Ultimatum", "Expedition_Logbook", "Breachstones", "Essence", "Fossil", "Resonator", "Scarab", "Oil",
    "Heist_Brooches", "Heist_Cloaks", "Heist_Tools", "Heist_Gear",
};

// What is wrong with a mapping file's tree, or "" when nothing is.
std::string treeDamage(const json& j) {
  if (!j.is_object()) return "内容不是 JSON 对象";
  auto it = j.find("categories");
  if (it != j.end() && !it->is_object() && !it->is_null()) return "\"categories\" 不是 JSON 对象";
  return "";
}

// A JSON object read from `path`, or `fresh` when the file is unreadable or
// holds anything else; `damage` then says why, unless there is no file (or a
// folder in its place) or it is blank. A tree with "categories" of another type is returned as it is.
json loadObject(const std::string& path, json fresh, std::string* damage = nullptr) {
  if (damage) damage->clear();
  std::string text;
  if (Status s = readWholeFile(path, text, FileKind::Mapping); !s.ok()) {
    if (damage && isRegularFile(path)) *damage = s.error;  // a file, but unreadable
    return fresh;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return fresh;
  std::string error;
  std::optional<json> j = parseJsonTree(text, &error);
  if (!j) {
    if (damage) *damage = error;
    return fresh;
  }
  if (damage) *damage = treeDamage(*j);
  if (!j->is_object()) return fresh;
  return std::move(*j);
}

json freshDb() { return json{{"meta", json::object()}, {"categories", json::object()}}; }
json freshCustom() { return json{{"categories", json::object()}}; }

// Merges the layers in order of precedence: built-in, database, user's
// entries. `total`, when given, counts every database item and each user
// entry whose name no earlier layer held.
json buildFlat(const NameTable& builtin, const json& db, const json* custom, long long* total) {
  std::map<std::string, std::string> flat(builtin.begin(), builtin.end());
  long long n = 0;
  if (const json* cats = objectMember(db, "categories")) {
    for (const auto& [name, cat] : cats->items()) {
      const json* items = objectMember(cat, "items");
      if (!items) continue;
      n += static_cast<long long>(items->size());
      forEachTextItem(*items, [&](const std::string& en, const std::string& cn) { flat[en] = cn; });
    }
  }
  if (const json* cats = custom ? objectMember(*custom, "categories") : nullptr) {
    for (const auto& [name, cat] : cats->items()) {
      const json* items = objectMember(cat, "items");
      if (!items) continue;
      forEachTextItem(*items, [&](const std::string& en, const std::string& cn) {
        if (flat.insert_or_assign(en, cn).second) ++n;
      });
    }
  }
  if (total) *total = n;
  json out = json::object();
  for (auto& [en, cn] : flat) out.emplace(en, std::move(cn));
  return out;
}

// Writes a file of a mapping set, creating its folder first.
Status writeMappingFile(const std::string& path, const json& tree) {
  if (Status s = makeDirs(utf8FromPath(pathFromUtf8(path).parent_path())); !s.ok()) return s;
  return writeJSON(path, tree);
}

// The modification time of `path`, or nothing when there is no such file.
std::optional<int64_t> modifiedAt(const std::string& path) {
  const std::optional<FileFacts> facts = fileFacts(path);
  if (!facts) return std::nullopt;
  return facts->modifiedNs;
}

bool earlier(int64_t a, int64_t b) { return a < b; }

// Whether the flat mapping of `files` may miss a write that its sources had:
// it is absent or not newer than one of them. File times are coarse (a few
// milliseconds), so a tie proves nothing and the content decides.
bool flatMayLag(const MappingFiles& files) {
  const auto db = modifiedAt(files.db), custom = modifiedAt(files.custom);
  if (!db && !custom) return false;
  const auto flat = modifiedAt(files.flat);
  return !flat || (db && !earlier(*db, *flat)) || (custom && !earlier(*custom, *flat));
}

}  // namespace

int repairFlatMappings(const std::string& workDir, const LogSink& log) {
  int repaired = 0;
  for (const char* game : {"POE1", "POE2"}) {
    Config c;
    c.gameVersion = game;
    for (const char* language : {"cn", "tw"}) {
      const MappingFiles files = mappingFileNamesForLang(workDir, c, language);
      if (!flatMayLag(files)) continue;
      std::string dbDamage, customDamage;
      const json db = loadObject(files.db, freshDb(), &dbDamage);
      const json custom = loadObject(files.custom, freshCustom(), &customDamage);
      // A source that cannot be read would leave its entries out: the
      // player's next save names it, and the flat file stays as it is.
      if (!dbDamage.empty() || !customDamage.empty()) continue;
      std::string text;
      try {
        text = toFileJson(buildFlat(getBuiltinMappingsForLang(c, language), db, &custom, nullptr));
      } catch (const std::exception&) {
        continue;  // a tree no file can hold; the next save reports it
      }
      if (readFile(files.flat, FileKind::Mapping) == text) continue;
      if (Status s = writeFileAtomic(files.flat, text); !s.ok()) {
        if (log) log("[警告] 无法补全映射文件，保存失败: " + s.error);
        continue;
      }
      ++repaired;
      if (log) log("已补全中断的映射保存: " + files.flat);
    }
  }
  return repaired;
}

std::string mappingTextDamage(const std::string& text) {
  std::string error;
  std::optional<json> j = parseJsonTree(text, &error);
  return j ? treeDamage(*j) : error;
}

const std::vector<std::string>& fetchCategoriesForVersion(const Config& c) {
  return isPoe2(c) ? kPoe2Categories : kPoe1Categories;
}

std::optional<int> mappingAgeDays(const std::string& workDir, const Config& c, const std::string& today) {
  std::optional<int> oldest;
  for (const char* language : {"cn", "tw"}) {
    const json db = loadMappingDbForLang(workDir, c, language);
    const json* meta = objectMember(db, "meta");
    if (!meta) return std::nullopt;
    auto stored = meta->find("last_updated");
    if (stored == meta->end() || !stored->is_string()) return std::nullopt;
    const std::optional<int> age = daysBetween(stored->get_ref<const std::string&>(), today);
    if (!age) return std::nullopt;
    oldest = std::max(oldest.value_or(*age), *age);
  }
  return oldest;
}

json loadMappingDbForLang(const std::string& workDir, const Config& c, const std::string& language) {
  return loadObject(mappingFileNamesForLang(workDir, c, language).db, freshDb());
}

json loadMappingDb(const std::string& workDir, const Config& c, std::string* damage) {
  return loadObject(mappingFileNames(workDir, c).db, freshDb(), damage);
}

json loadMappingCustom(const std::string& workDir, const Config& c, std::string* damage) {
  return loadObject(mappingFileNames(workDir, c).custom, freshCustom(), damage);
}

Status saveMappingCustom(const std::string& workDir, const Config& c, const json& tree) {
  return writeMappingFile(mappingFileNames(workDir, c).custom, tree);
}

Status saveMappingDb(const std::string& workDir, const Config& c, const json& tree) {
  return writeMappingFile(mappingFileNames(workDir, c).db, tree);
}

Status writeFlatMapping(const std::string& workDir, const Config& c, const json& db, const json& custom) {
  return writeMappingFile(mappingFileNames(workDir, c).flat, buildFlat(getBuiltinMappings(c), db, &custom, nullptr));
}

Status saveMappingDbForLang(const WorkEnv& env, const Config& c, const std::string& language, json& db) {
  const MappingFiles files = mappingFileNamesForLang(env.workDir, c, language);
  // The user's file is optional here: without it the flat mapping simply
  // lacks the user's layer.
  std::string customDamage;
  json custom = loadObject(files.custom, json(), &customDamage);
  if (!customDamage.empty()) {
    env.logf("[警告] %s 无法按预期读取（%s），生成的映射不含其中的条目", files.custom.c_str(), customDamage.c_str());
  }
  long long total = 0;
  const json flat = buildFlat(getBuiltinMappingsForLang(c, language), db,
                              custom.is_object() && customDamage.empty() ? &custom : nullptr, &total);
  db["meta"] = json{{"last_updated", env.today()}, {"total", total}};
  Status s = keepDamagedBeforeWrite(files.db, FileKind::Mapping, mappingTextDamage, env.log);
  if (s.ok()) s = writeMappingFile(files.db, db);
  if (!s.ok()) return Status::failure("保存失败: " + s.error);
  env.logf("已保存: %s (%lld 条)", files.db.c_str(), total);
  if (Status f = writeMappingFile(files.flat, flat); !f.ok()) return Status::failure("保存失败: " + f.error);
  env.logf("已生成: %s", files.flat.c_str());
  return Status::success();
}

}  // namespace ls
