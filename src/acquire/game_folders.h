#pragma once
// Where the game keeps its item filters when the user has not chosen a
// folder: "My Games/Path of Exile" (or "Path of Exile 2") in the user's
// documents folder and, on Linux, the same folder inside Steam's Proton
// prefix of the game under the home folder.

#include <string>
#include <vector>

namespace ls {

// The places looked at, in order of preference. `documents` is the
// documents folder, "<home>/Documents" when empty.
std::vector<std::string> gameFilterDirCandidates(const std::string& home, bool poe2,
                                                 const std::string& documents = "");

// The first candidate that exists and is a folder; empty when none does.
std::string defaultGameFilterDir(const std::string& home, bool poe2, const std::string& documents = "");

// $HOME, else the account's home folder; empty when neither is known.
std::string userHomeDir();
// The documents folder: on Windows the known folder, wherever the user moved
// it; "<home>/Documents" elsewhere. Empty when unknown.
std::string userDocumentsDir();

}  // namespace ls
