#pragma once
// The three files of a name-mapping set: the scraped database, the user's own
// entries and the flat mapping merged from them and the built-in table.
// Nothing is cached: every call reads the files afresh and writes whole files.
// The files are generic JSON trees; members of an unexpected shape are
// skipped by readers and survive a write-back.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "workspace/config.h"
#include "workspace/work_env.h"

namespace ls {

// Category page names of the item database site for the configured game, in
// the order the scraper starts them.
const std::vector<std::string>& fetchCategoriesForVersion(const Config& c);

// The database of `language`; a fresh {"meta": {}, "categories": {}} when the
// file is missing or is not a JSON object. Writes nothing.
nlohmann::json loadMappingDbForLang(const std::string& workDir, const Config& c, const std::string& language);
nlohmann::json loadMappingDb(const std::string& workDir, const Config& c);
// The user's entries of the configured language; a fresh {"categories": {}}
// when missing or not an object.
nlohmann::json loadMappingCustom(const std::string& workDir, const Config& c);
// Writes the user's entries of the configured language; failures are ignored.
void saveMappingCustom(const std::string& workDir, const Config& c, const nlohmann::json& tree);
// Writes mapping_db.json of the configured language as it stands; failures
// are ignored.
void saveMappingDb(const std::string& workDir, const Config& c, const nlohmann::json& tree);

// Regenerates the flat mapping of the configured language from the built-in
// table, the database and the user's entries (failures ignored).
void rebuildFlatMapping(const std::string& workDir, const Config& c);

// Stores a database tree the scraper has updated: sets its "meta", writes it
// and the regenerated flat mapping of `language`, and logs both paths.
void saveMappingDbForLang(const WorkEnv& env, const Config& c, const std::string& language, nlohmann::json& db);

}  // namespace ls
