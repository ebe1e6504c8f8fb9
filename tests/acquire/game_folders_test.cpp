/*
 * Checks which folders count as a game's filter folder and which one is taken by default.
 * gameFilterDirCandidates builds an ordered list of paths from a home folder and a flag that
 * selects the second game, and defaultGameFilterDir returns the first of them that exists as a
 * directory, or an empty string. The platform decides the expected list: Documents plus Steam
 * prefixes on Linux, a single Documents path otherwise.
 */
#include "acquire/game_folders.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "support/test_support.h"

namespace ls {
namespace {

#if defined(__linux__)
// Joined through std::string below, because a string literal and a char pointer cannot be added.
const char* const kProton = "/pfx/drive_c/users/steamuser/Documents/My Games/";

TEST(GameFolders, DocumentsFirstThenSteamProtonPrefixes) {
  EXPECT_EQ(gameFilterDirCandidates("/home/u", false),
            (std::vector<std::string>{
                "/home/u/Documents/My Games/Path of Exile",
                "/home/u/.steam/steam/steamapps/compatdata/238960" + std::string(kProton) + "Path of Exile",
                "/home/u/.local/share/Steam/steamapps/compatdata/238960" + std::string(kProton) + "Path of Exile",
            }));
  // The flag has to change both the compatdata number and the folder name.
  EXPECT_EQ(gameFilterDirCandidates("/home/u", true)[2],
            "/home/u/.local/share/Steam/steamapps/compatdata/2694490" + std::string(kProton) + "Path of Exile 2");
  // An empty home yields no candidates, not paths that start at the root.
  EXPECT_TRUE(gameFilterDirCandidates("", false).empty());
}

TEST(GameFolders, DefaultIsTheFirstExistingFolder) {
  test::TempDir home;
  const auto candidates = gameFilterDirCandidates(home.path(), false);
  EXPECT_EQ(defaultGameFilterDir(home.path(), false), "");
  // write() gets a path relative to the temporary folder, so the home prefix and its slash are cut
  // off: with home "/tmp/x", substr(7) leaves "Documents/My Games/Path of Exile".
  home.write(candidates[0].substr(home.path().size() + 1), "a file, not a folder");
  EXPECT_EQ(defaultGameFilterDir(home.path(), false), "");
  ASSERT_TRUE(makeDirs(candidates[1]).ok());
  EXPECT_EQ(defaultGameFilterDir(home.path(), false), candidates[1]);
  EXPECT_EQ(defaultGameFilterDir(home.path(), true), "") << "the other game's folder is not taken";
  // With both Steam folders present the earlier candidate still wins, so list order is the
  // priority.
  ASSERT_TRUE(makeDirs(candidates[2]).ok());
  EXPECT_EQ(defaultGameFilterDir(home.path(), false), candidates[1]);
}

#else
// Windows has the game's own folder only.
TEST(GameFolders, DocumentsOnlyAndTakenOnceItExists) {
  test::TempDir home;
  const auto candidates = gameFilterDirCandidates(home.path(), true);
  EXPECT_EQ(candidates, std::vector<std::string>{home.path() + "/Documents/My Games/Path of Exile 2"});
  EXPECT_EQ(defaultGameFilterDir(home.path(), true), "");
  ASSERT_TRUE(makeDirs(candidates[0]).ok());
  EXPECT_EQ(defaultGameFilterDir(home.path(), true), candidates[0]);
  EXPECT_EQ(defaultGameFilterDir(home.path(), false), "");
}

// Documents moved off the profile (another drive, OneDrive): the game writes
// there, and the profile's own "Documents" is not looked at.
TEST(GameFolders, AMovedDocumentsFolderIsWhereTheGameIsLookedFor) {
  test::TempDir home, documents;
  // This folder exists, so falling back to the profile would give a non-empty default below.
  ASSERT_TRUE(makeDirs(home.path() + "/Documents/My Games/Path of Exile").ok());
  EXPECT_EQ(gameFilterDirCandidates(home.path(), false, documents.path()),
            std::vector<std::string>{documents.path() + "/My Games/Path of Exile"});
  EXPECT_EQ(defaultGameFilterDir(home.path(), false, documents.path()), "");
  ASSERT_TRUE(makeDirs(documents.path() + "/My Games/Path of Exile").ok());
  EXPECT_EQ(defaultGameFilterDir(home.path(), false, documents.path()), documents.path() + "/My Games/Path of Exile");
}

TEST(GameFolders, TheSystemNamesAnExistingDocumentsFolder) {
  const std::string documents = userDocumentsDir();
  EXPECT_TRUE(isDirectory(documents)) << documents;
}
#endif

}  // namespace
}  // namespace ls
