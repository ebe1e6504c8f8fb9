#include "workspace/config.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>

#include <nlohmann/json.hpp>

#include "common/files.h"
#include "common/json_form.h"
#include "common/text.h"

namespace ls {
namespace {

using OJson = nlohmann::ordered_json;

// Member names match without regard to ASCII case, as the platform's decoder
// does; when a file holds two spellings of one key, the later one wins.
using Fields = std::vector<std::pair<const char*, std::function<void(const OJson&)>>>;

// Decodes an object member by member; a value of the wrong type is skipped.
void decodeObject(const OJson& j, const Fields& fields) {
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    for (const auto& [name, decode] : fields) {
      if (sameKeyIgnoringCase(it.key(), name)) {
        decode(it.value());
        break;
      }
    }
  }
}

std::function<void(const OJson&)> into(std::string& out) {
  return [&out](const OJson& j) {
    if (j.is_string()) out = j.get<std::string>();
  };
}

std::function<void(const OJson&)> into(std::optional<std::vector<int>>& out) {
  return [&out](const OJson& j) {
    if (j.is_null()) {
      out.reset();
    } else if (j.is_array()) {
      std::vector<int> v;
      for (const auto& e : j) {
        v.push_back(jsonInt(e).value_or(0));  // an element of the wrong type reads as 0
      }
      out = std::move(v);
    }
  };
}

std::function<void(const OJson&)> into(GameProfile& p) {
  return [&p](const OJson& j) { page::decode(j, p); };
}

bool isHttpAddress(const std::string& s) {
  return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

OJson intList(const std::optional<std::vector<int>>& v) {
  if (!v) return nullptr;
  OJson a = OJson::array();
  for (int n : *v) a.push_back(n);
  return a;
}

}  // namespace

Config decodeConfig(const std::string& text) {
  Config c;
  OJson root = OJson::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return c;
  auto& fs = c.filterSource;
  decodeObject(root, {
      {"filter_source",
       [&](const OJson& j) {
         decodeObject(j, {{"mode", into(fs.mode)},
                          {"github",
                           [&](const OJson& g) {
                             decodeObject(g, {{"repo", into(fs.github.repo)}, {"tag", into(fs.github.tag)}});
                           }},
                          {"local", [&](const OJson& l) { decodeObject(l, {{"path", into(fs.local.path)}}); }}});
       }},
      {"strictness", into(c.strictness)},
      {"directories",
       [&](const OJson& j) {
         decodeObject(j, {{"source_filters", into(c.directories.sourceFilters)},
                          {"output", into(c.directories.output)}});
       }},
      {"translation",
       [&](const OJson& j) {
         decodeObject(j, {{"mapping_file", into(c.translation.mappingFile)},
                          {"unmapped_action", into(c.translation.unmappedAction)},
                          {"language", into(c.translation.language)}});
       }},
      {"game_dirs",
       [&](const OJson& j) {
         decodeObject(j, {{"poe1", into(c.gameDirs.poe1)}, {"poe2", into(c.gameDirs.poe2)}});
       }},
      {"game_directory", into(c.gameDirectory)},
      {"game_version", into(c.gameVersion)},
      {"profiles",
       [&](const OJson& j) {
         if (j.is_null()) {
           c.profiles.clear();
           return;
         }
         if (!j.is_object()) return;
         for (auto it = j.begin(); it != j.end(); ++it) {
           if (!it.value().is_object()) continue;  // wrong type: skipped
           GameProfile p;
           into(p)(it.value());
           c.profiles[it.key()] = std::move(p);
         }
       }},
      {"endpoints",
       [&](const OJson& j) {
         auto& e = c.endpoints;
         decodeObject(j, {{"github_api", into(e.githubApi)},
                          {"github_raw", into(e.githubRaw)},
                          {"itemdb_poe1", into(e.itemdbPoe1)},
                          {"itemdb_poe2", into(e.itemdbPoe2)},
                          {"price_poe1", into(e.pricePoe1)},
                          {"price_poe2", into(e.pricePoe2)}});
       }},
  });
  return c;
}

Config loadConfig(const std::string& workDir) {
  Config c;
  if (auto text = readFile(joinPath({workDir, "config.json"}))) c = decodeConfig(*text);

  if (c.translation.language != "cn" && c.translation.language != "tw") c.translation.language = "cn";
  if (!c.profiles.count("poe1")) {
    c.profiles["poe1"] = GameProfile{kDefaultRepo, "latest", std::vector<int>{0, 1, 2, 3, 4, 5, 6}};
  }
  if (!c.profiles.count("poe2")) {
    std::string repo = c.filterSource.github.repo;
    if (repo.empty() || repo == kDefaultRepo) repo = kDefaultPoe2Repo;
    std::string tag = c.filterSource.github.tag;
    if (tag.empty() || tag == "latest") tag = "main";
    c.profiles["poe2"] = GameProfile{repo, tag, std::vector<int>{0, 1, 2, 3, 4, 5, 6}};
  }
  if (!c.gameDirectory.empty() && c.gameDirs.poe1.empty()) {
    c.gameDirs.poe1 = c.gameDirectory;
    c.gameDirectory.clear();
  }
  // A missing, empty or non-web address falls back to its default.
  const Endpoints defaults;
  auto fix = [](std::string& v, const std::string& d) {
    if (!isHttpAddress(v)) v = d;
  };
  fix(c.endpoints.githubApi, defaults.githubApi);
  fix(c.endpoints.githubRaw, defaults.githubRaw);
  fix(c.endpoints.itemdbPoe1, defaults.itemdbPoe1);
  fix(c.endpoints.itemdbPoe2, defaults.itemdbPoe2);
  fix(c.endpoints.pricePoe1, defaults.pricePoe1);
  fix(c.endpoints.pricePoe2, defaults.pricePoe2);
  return c;
}

std::string encodeConfig(const Config& c) {
  OJson root = OJson::object();
  OJson fs = OJson::object();
  fs["mode"] = c.filterSource.mode;
  fs["github"] = OJson::object();
  fs["github"]["repo"] = c.filterSource.github.repo;
  fs["github"]["tag"] = c.filterSource.github.tag;
  fs["local"] = OJson::object();
  fs["local"]["path"] = c.filterSource.local.path;
  root["filter_source"] = std::move(fs);
  root["strictness"] = intList(c.strictness);
  root["directories"] = OJson::object();
  root["directories"]["source_filters"] = c.directories.sourceFilters;
  root["directories"]["output"] = c.directories.output;
  root["translation"] = OJson::object();
  root["translation"]["mapping_file"] = c.translation.mappingFile;
  root["translation"]["unmapped_action"] = c.translation.unmappedAction;
  root["translation"]["language"] = c.translation.language;
  root["game_dirs"] = OJson::object();
  root["game_dirs"]["poe1"] = c.gameDirs.poe1;
  root["game_dirs"]["poe2"] = c.gameDirs.poe2;
  root["game_directory"] = c.gameDirectory;
  root["game_version"] = c.gameVersion;
  OJson profiles = OJson::object();  // std::map iterates in key byte order
  for (const auto& [key, p] : c.profiles) {
    profiles[key] = p;
  }
  root["profiles"] = std::move(profiles);
  OJson e = OJson::object();
  e["github_api"] = c.endpoints.githubApi;
  e["github_raw"] = c.endpoints.githubRaw;
  e["itemdb_poe1"] = c.endpoints.itemdbPoe1;
  e["itemdb_poe2"] = c.endpoints.itemdbPoe2;
  e["price_poe1"] = c.endpoints.pricePoe1;
  e["price_poe2"] = c.endpoints.pricePoe2;
  root["endpoints"] = std::move(e);
  return toFileJson(root);
}

std::string profileKey(const Config& c) {
  std::string key = c.gameVersion.empty() ? "poe1" : c.gameVersion;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return key;
}

GameProfile activeProfile(const Config& c) {
  auto it = c.profiles.find(profileKey(c));
  if (it == c.profiles.end()) it = c.profiles.find("poe1");
  return it == c.profiles.end() ? GameProfile{} : it->second;
}

Status saveConfig(const std::string& workDir, const Config& config) {
  std::string text;
  try {
    text = encodeConfig(config);
  } catch (const std::exception& e) {
    return Status::failure(e.what());
  }
  return writeFileAtomic(joinPath({workDir, "config.json"}), text);
}

}  // namespace ls
