#pragma once
// The built-in class-name tables (one per game, each in both scripts).

#include <string>

#include "workspace/config.h"
#include "translate/name_table.h"

namespace ls {

// The table of a game (POE2 or POE1) in Traditional or Simplified script.
const NameTable& builtinClassNames(bool poe2, bool traditional);
// By the configured game version and `language` ("tw": Traditional; anything
// else: Simplified).
const NameTable& getBuiltinMappingsForLang(const Config& c, const std::string& language);
// By the configured game version and language.
const NameTable& getBuiltinMappings(const Config& c);

}  // namespace ls
