#pragma once
// The item names and tag translations of the language not in use, which the
// rule search matches as well.

#include <string>

#include "workspace/config.h"
#include "filter/tags.h"
#include "translate/name_table.h"

namespace ls {

struct AltLanguageData {
  NameTable altMapping;  // English -> the other script's item names
  TagMap altTagsMap;     // tag value -> the other script's name
};

// The other language is "cn" when the configured one is "tw", else "tw".
// Its mapping is the built-in class-name table of the game and that script,
// overlaid with mappings/<game>/<lang>/mapping.json when that file is a JSON
// object of texts; its tags are the "tags" of
// annotations/<game>/<lang>/filter_annotations.json. Missing or malformed
// files are not errors.
AltLanguageData loadAltLanguageData(const std::string& workDir, const Config& c);

}  // namespace ls
