#pragma once
// Where the game keeps its item filters when the user has not chosen a
// folder: "Documents/My Games/Path of Exile" (or "Path of Exile 2") under the
// home folder and, on Linux, the same folder inside Steam's Proton prefix of
// the game.

#include <string>
#include <vector>

namespace ls {

// The places looked at, in order of preference.
std::vector<std::string> gameFilterDirCandidates(const std::string& home, bool poe2);

// The first candidate that exists and is a folder; empty when none does.
std::string defaultGameFilterDir(const std::string& home, bool poe2);

// $HOME, else the account's home folder; empty when neither is known.
std::string userHomeDir();

}  // namespace ls
