#pragma once
// The three files of a name-mapping set: the scraped database, the user's own
// entries and the flat mapping merged from them and the built-in table.
// Nothing is cached: every call reads the files afresh and writes whole files.
// The files are generic JSON trees; members of an unexpected shape are
// skipped by readers and survive a write-back.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "workspace/config.h"
#include "workspace/work_env.h"

namespace ls {

// Category page names of the item database site for the configured game, in
// the order the scraper starts them.
const std::vector<std::string>& fetchCategoriesForVersion(const Config& c);

// Days since the item-site mapping of the configured game was last stored:
// the older of the two scripts' "meta.last_updated" (local dates), counted
// to `today`. nullopt when either script has none.
std::optional<int> mappingAgeDays(const std::string& workDir, const Config& c, const std::string& today);

// Why a mapping file's text cannot be read as expected: it does not parse,
// nests deeper than kJsonMaxDepth, is not an object, or its "categories" is
// not one. Empty when it reads as expected.
std::string mappingTextDamage(const std::string& text);

// The database of `language`; a fresh {"meta": {}, "categories": {}} when the
// file is missing or is not a JSON object. Writes nothing.
nlohmann::json loadMappingDbForLang(const std::string& workDir, const Config& c, const std::string& language);
// The database and the user's entries of the configured language, the
// latter fresh as {"categories": {}}. `damage`, when given, says why a file
// that exists cannot be read as expected (see mappingTextDamage); such a file
// must not be written over.
nlohmann::json loadMappingDb(const std::string& workDir, const Config& c, std::string* damage = nullptr);
nlohmann::json loadMappingCustom(const std::string& workDir, const Config& c, std::string* damage = nullptr);
// Write the user's entries or the database of the configured language as
// they stand, creating the folder.
Status saveMappingCustom(const std::string& workDir, const Config& c, const nlohmann::json& tree);
Status saveMappingDb(const std::string& workDir, const Config& c, const nlohmann::json& tree);

// Writes the flat mapping of the configured language merged from the
// built-in table, the database `db` and the user's entries `custom`.
Status writeFlatMapping(const std::string& workDir, const Config& c, const nlohmann::json& db,
                        const nlohmann::json& custom);

// A save of a mapping set writes the database or the user's entries first
// and the flat mapping last; a kill in between leaves a flat mapping that
// translation reads without the new entry. Regenerates, for every game and
// language of `workDir`, a flat mapping that is missing or differs from what
// its database and user's file give (when both read as expected, and the
// flat file is not newer than them); logs each one.
// How many were regenerated. Run when a work directory is taken into use.
int repairFlatMappings(const std::string& workDir, const LogSink& log);

// Stores a database tree the scraper has updated: sets its "meta", writes it
// and the regenerated flat mapping of `language`, and logs both paths. A
// database file that could not be read as expected is kept beside the new
// one ("mapping_db.json.bad-<time>", with a "[警告]" line); a user's file that
// cannot be read is left out of the flat mapping, with a warning.
Status saveMappingDbForLang(const WorkEnv& env, const Config& c, const std::string& language, nlohmann::json& db);

}  // namespace ls
