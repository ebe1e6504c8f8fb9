#pragma once
// The workspace configuration stored as config.json in the work directory.
//
// Nothing is cached: every operation reads the file afresh, so a hand edit
// takes effect on the next call, and every change rewrites the whole file.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/json_form.h"
#include "common/log_sink.h"
#include "common/page_record.h"
#include "common/status.h"

namespace ls {

struct GameProfile {
  std::string repo;
  std::string tag;
  // Levels to download; empty or null means all seven. Null is kept apart
  // from empty so that a file is written back as it was read.
  std::optional<std::vector<int>> strictness;
};

// Base addresses of the outside services; only http:// and https:// are used.
struct Endpoints {
  std::string githubApi = "https://api.github.com";
  std::string githubRaw = "https://raw.githubusercontent.com";
  std::string itemdbPoe1 = "https://poedb.tw";
  std::string itemdbPoe2 = "https://poe2db.tw";
  std::string pricePoe1 = "https://poe.ninja";
  std::string pricePoe2 = "https://poe.ninja/poe2";
};

struct Config {
  struct {
    std::string mode = "github";
    struct {
      std::string repo = "QuellmarkDev/Quellmark-Filter";
      std::string tag = "latest";
    } github;
    struct {
      std::string path;
    } local;
  } filterSource;
  std::optional<std::vector<int>> strictness = std::vector<int>{0, 1, 2, 3, 4, 5, 6};
  struct {
    std::string sourceFilters = "source_filters";
    std::string output = "output";
  } directories;
  struct {
    std::string mappingFile = "mapping.json";
    std::string unmappedAction = "keep";
    std::string language = "cn";
  } translation;
  struct {
    std::string poe1;
    std::string poe2;
  } gameDirs;
  std::string gameDirectory;
  std::string gameVersion = "POE1";
  std::map<std::string, GameProfile> profiles;  // keys "poe1", "poe2"
  Endpoints endpoints;
  // The one-click run reuses a name mapping younger than this many days, and
  // source filters of the same release downloaded within it, instead of
  // going to the sites again; forceUpdate ("强制更新") makes it go anyway.
  int mappingMaxAgeDays = 7;
  bool forceUpdate = false;
};

// The profile as the page sends and receives it, and as config.json holds it.
template <>
struct page::Record<GameProfile> {
  static constexpr const char* name = "GameProfile";
  static constexpr const char* doc = "The filter repository profile of one game.";
  static void fields(auto& f) {
    f("repo", &GameProfile::repo, "owner/name on the code host.");
    f("tag", &GameProfile::tag, "Release tag or branch; \"latest\" asks for the latest release.");
    f("strictness", &GameProfile::strictness, "Levels to download; empty or null means all seven.");
  }
};

inline constexpr const char* kDefaultRepo = "QuellmarkDev/Quellmark-Filter";
inline constexpr const char* kDefaultPoe2Repo = "QuellmarkDev/Quellmark-Filter-for-PoE2";

// Reads config.json of `workDir` over the defaults and completes it (language,
// profiles, the older game folder, endpoints). Never fails.
Config loadConfig(const std::string& workDir);
// Decodes config.json text over the defaults, without the completion steps.
// A byte that is not UTF-8 reads as U+FFFD; text that does not parse, nests
// deeper than kJsonMaxDepth or is not an object gives the defaults.
// `damage`, when given, says why the text could not be read as written
// (empty when it could); a rewrite of such a file would lose something.
Config decodeConfig(const std::string& text, std::string* damage = nullptr);
// The file text of a record.
std::string encodeConfig(const Config& config);
// The key of the configured game's profile: game_version lower-cased, "poe1"
// when empty.
std::string profileKey(const Config& c);
// The configured game's profile; the "poe1" one when the key has none.
GameProfile activeProfile(const Config& c);

// Writes config.json of `workDir` (mode 0644, replacing the file atomically).
// A config.json that could not be read as written is first kept as
// "config.json.bad-<time>", with a "[警告]" line to `log`.
Status saveConfig(const std::string& workDir, const Config& config, const LogSink& log = nullptr);

}  // namespace ls
