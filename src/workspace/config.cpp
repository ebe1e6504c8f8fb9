/*
 * Turns the text of config.json into a Config and back. Loading goes through decodeConfig, which
 * lays the file's members over the defaults, and then through completion steps that fill in
 * profiles, language and addresses; these change only the returned value, not the file. Saving
 * encodes the whole Config, has a damaged old file kept aside, and then replaces it. The key names
 * are spelled out once in the decoder tables and once in encodeConfig, so a new setting has to be
 * added to both.
 */
#include "workspace/config.h"

#include <climits>
#include <functional>

#include <nlohmann/json.hpp>

#include "common/damaged_file.h"
#include "common/files.h"
#include "common/json_form.h"
#include "common/text.h"

namespace ls {
namespace {

using OJson = nlohmann::ordered_json;

// Member names match without regard to ASCII case, as the platform's decoder
// does; when a file holds two spellings of one key, the later one wins.
template <class J>
using Fields = std::vector<std::pair<const char*, std::function<void(const J&)>>>;

// Decodes an object member by member; a value of the wrong type is skipped.
template <class J>
void decodeObject(const J& j, const Fields<J>& fields) {
  if (!j.is_object()) return;
  // The loop runs over the file's members, not over the table, and this is what lets the later
  // spelling win: with "Mode" followed by "mode", both reach the same decoder in file order. A key
  // that the table lacks is passed over.
  for (auto it = j.begin(); it != j.end(); ++it) {
    for (const auto& [name, decode] : fields) {
      if (equalsIgnoringAsciiCase(it.key(), name)) {
        decode(it.value());
        break;
      }
    }
  }
}

// The into overloads return decoders that hold a reference to their target, so they must run while
// that target is alive; here they run inside decodeObject, within the call that owns the Config. A
// value of the wrong type leaves the target as it was, which is how defaults survive a bad member.
template <class J = OJson>
std::function<void(const J&)> into(std::string& out) {
  return [&out](const J& j) {
    if (j.is_string()) out = j.template get<std::string>();
  };
}

// Null empties the optional and an array replaces it whole, while any other type leaves the
// earlier value. The array keeps its length: [1, "x", 3] gives 1, 0, 3.
template <class J = OJson>
std::function<void(const J&)> into(std::optional<std::vector<int>>& out) {
  return [&out](const J& j) {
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

template <class J = OJson>
std::function<void(const J&)> into(int& out) {
  return [&out](const J& j) {
    if (std::optional<int> v = jsonInt(j)) out = *v;
  };
}

// Takes only true and false; a 1 or the text "true" leaves the setting unchanged.
template <class J = OJson>
std::function<void(const J&)> into(bool& out) {
  return [&out](const J& j) {
    if (j.is_boolean()) out = j.template get<bool>();
  };
}

std::function<void(const OJson&)> into(GameProfile& p) {
  return [&p](const OJson& j) { page::decode(j, p); };
}

bool isHttpAddress(const std::string& s) {
  return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

// The reverse of the list decoder: an absent list is written as null and an empty one as [], so
// the two stay distinct over a load and a save.
OJson intList(const std::optional<std::vector<int>>& v) {
  if (!v) return nullptr;
  OJson a = OJson::array();
  for (int n : *v) a.push_back(n);
  return a;
}

}  // namespace

// Each early return hands back c while it still holds nothing but defaults, so a caller that needs
// to tell a bad file from a default one must pass `damage`.
Config decodeConfig(const std::string& text, std::string* damage) {
  Config c;
  std::string error;
  // A byte that is not UTF-8 (a hand edit saved in another encoding) spoils
  // one string, not the whole file: it reads as U+FFFD and the rest of the
  // file stands. The library refuses such text, so it is mended first.
  std::optional<OJson> parsed = parseJsonRecord(text, &error);
  bool hadBadBytes = false;
  if (!parsed) {
    std::string repaired = text;
    if (repairUtf8(repaired)) {
      parsed = parseJsonRecord(repaired);  // the error told stays the one of the file's own bytes
      hadBadBytes = parsed.has_value();
    }
  }
  if (!parsed) {
    if (damage) *damage = error;
    return c;
  }
  if (!parsed->is_object()) {
    if (damage) *damage = "内容不是 JSON 对象";
    return c;
  }
  // Mended text gives a usable Config and still counts as damage, because writing it back would
  // replace the original bytes with U+FFFD.
  if (damage) *damage = hadBadBytes ? "含有不是 UTF-8 的字节，已读作 U+FFFD" : "";
  const OJson& root = *parsed;
  auto& fs = c.filterSource;
  decodeObject<OJson>(root, {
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
      {"mapping_max_age_days", into(c.mappingMaxAgeDays)},
      {"force_update", into(c.forceUpdate)},
      {"profiles",
       [&](const OJson& j) {
         // The map starts out empty, so null has an effect only when an earlier spelling of the
         // key, such as "Profiles", has already filled it.
         if (j.is_null()) {
           c.profiles.clear();
           return;
         }
         if (!j.is_object()) return;
         for (auto it = j.begin(); it != j.end(); ++it) {
           if (!it.value().is_object()) continue;  // wrong type: skipped
           // Decoding into a fresh profile makes a later entry for the same key replace the
           // earlier one whole instead of merging with it.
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

// A missing or unreadable file leaves the defaults, which then pass through the same completion
// steps as a decoded one.
Config loadConfig(const std::string& workDir) {
  Config c;
  if (auto text = readFile(joinPath({workDir, "config.json"}), FileKind::Config)) c = decodeConfig(*text);

  if (c.translation.language != "cn" && c.translation.language != "tw") c.translation.language = "cn";
  if (!c.profiles.count("poe1")) {
    c.profiles["poe1"] = GameProfile{kDefaultRepo, "latest", std::vector<int>{0, 1, 2, 3, 4, 5, 6}};
  }
  if (!c.profiles.count("poe2")) {
    // A missing poe2 profile is derived from the filter_source settings: repo "someone/fork" with
    // tag "latest" becomes "someone/fork" at "main", while a tag such as "v2" is kept. An empty or
    // default repo is swapped for the poe2 default.
    std::string repo = c.filterSource.github.repo;
    if (repo.empty() || repo == kDefaultRepo) repo = kDefaultPoe2Repo;
    std::string tag = c.filterSource.github.tag;
    if (tag.empty() || tag == "latest") tag = "main";
    c.profiles["poe2"] = GameProfile{repo, tag, std::vector<int>{0, 1, 2, 3, 4, 5, 6}};
  }
  // The older single folder moves to the poe1 slot only when that slot is empty, so it cannot
  // override a newer choice. Clearing it means that the next save writes the folder under
  // game_dirs alone.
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

// The text is built from the Config alone, so members of the old file that decodeConfig does not
// know are not carried over. The ordered JSON type keeps the keys in the order they are assigned
// here.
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
  root["mapping_max_age_days"] = c.mappingMaxAgeDays;
  root["force_update"] = c.forceUpdate;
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

// Lower-casing makes the default "POE1" match the "poe1" key that loadConfig fills in.
std::string profileKey(const Config& c) {
  return lowerAscii(c.gameVersion.empty() ? "poe1" : c.gameVersion);
}

// An unknown game version, say "poe3", falls back to the poe1 profile. A Config from loadConfig
// has that entry, so the empty profile can come up only for one that skipped the completion steps.
GameProfile activeProfile(const Config& c) {
  auto it = c.profiles.find(profileKey(c));
  if (it == c.profiles.end()) it = c.profiles.find("poe1");
  return it == c.profiles.end() ? GameProfile{} : it->second;
}

// Gives decodeConfig the shape saveConfig passes on as its damage check: text in, reason out,
// empty when the text reads as written.
static std::string configTextDamage(const std::string& text) {
  std::string damage;
  (void)decodeConfig(text, &damage);
  return damage;
}

Status saveConfig(const std::string& workDir, const Config& config, const LogSink& log) {
  std::string text;
  // Encoding comes before any work on the disk, so an exception here turns into a failed Status
  // with the existing file untouched.
  try {
    text = encodeConfig(config);
  } catch (const std::exception& e) {
    return Status::failure(e.what());
  }
  const std::string path = joinPath({workDir, "config.json"});
  // This has to precede the write, which replaces the old bytes; when it fails, the function
  // returns and config.json is not overwritten.
  if (Status s = keepDamagedBeforeWrite(path, FileKind::Config, configTextDamage, log); !s.ok()) return s;
  return writeFileAtomic(path, text);
}

}  // namespace ls
