// The editor's labels for a filter of an earlier release, as the page reads
// them: the tokens the vocabulary lacks show the labels the translation
// composes for them, in the chosen game and script.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool hasLowerAsciiLetter(const std::string& s) {
  for (char c : s) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

struct OlderLabels : ::testing::TestWithParam<std::pair<const char*, const char*>> {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  std::string game = GetParam().first, lang = GetParam().second;

  void SetUp() override {
    work.write("config.json", json{{"game_version", game == "poe2" ? "POE2" : "POE1"},
                                   {"translation", {{"language", lang}}}}
                                  .dump());
    app.startup(exe.path(), work.path());
    const std::string name =
        game == "poe2" ? "Quellmark's filter 2 - 3-STRICT.filter" : "Quellmark's filter - 3-STRICT.filter";
    fs::create_directories(work.path() + "/output/" + game);
    fs::copy_file(test::realdataDir() + "/older/" + game + "/" + name, work.file("output/" + game + "/" + name));
    EXPECT_EQ(call("EditorLoadFilter", R"(["3-STRICT"])"), json::parse(R"({"result":null})"));
  }

  json call(const std::string& method, const std::string& body) {
    const CallOutcome out = appDispatcher().call(app, method, body);
    EXPECT_EQ(out.httpStatus, 200) << out.body;
    return json::parse(out.body);
  }
};

// Every category node's path -> name, children included.
void collect(const json& nodes, std::map<std::string, std::string>& out) {
  if (!nodes.is_array()) return;
  for (const json& n : nodes) {
    out[n.at("path").get<std::string>()] = n.at("name").get<std::string>();
    collect(n.at("children"), out);
  }
}

TEST_P(OlderLabels, TreeAndRulesShowComposedChineseLabels) {
  const bool tw = lang == "tw";
  std::map<std::string, std::string> tree;
  collect(call("EditorGetCategoryTree", "[]").at("result"), tree);
  ASSERT_FALSE(tree.empty());
  for (const auto& [path, name] : tree) {
    // A taken name gets its token or path in brackets; the label before them is Chinese.
    EXPECT_FALSE(hasLowerAsciiLetter(name.substr(0, name.find(" (")))) << path << " -> " << name;
  }

  const json rules = call("EditorGetRules", R"(["", "", 0, "", 0])").at("result");
  ASSERT_TRUE(rules.is_array());
  ASSERT_GT(rules.size(), 300u);
  int tiers = 0;
  for (const json& r : rules) {
    const std::string type = r.at("typeCn"), tier = r.at("tierCn");
    EXPECT_FALSE(hasLowerAsciiLetter(type)) << r.at("typePath") << " -> " << type;
    EXPECT_FALSE(hasLowerAsciiLetter(tier)) << r.at("tier") << " -> " << tier;
    tiers += tier.empty() ? 0 : 1;
  }
  EXPECT_GT(tiers, 300);

  if (game == "poe1") {
    // Type tokens of this release alone: rows derived from the filter.
    EXPECT_EQ(tree["chiselrecipe"], tw ? "製圖釘配方" : "制图钉配方");
    for (const json& r : rules) {
      if (r.at("tier") == "campaignonlycurrency") EXPECT_EQ(r.at("tierCn"), tw ? "僅限劇情的通貨" : "仅限剧情的通货");
    }
  } else {
    bool seen = false;
    for (const json& r : rules) {
      if (r.at("tier") != "exraretablets") continue;
      seen = true;
      EXPECT_EQ(r.at("tierCn"), "例外·稀有石板");
    }
    EXPECT_TRUE(seen);
  }
}

INSTANTIATE_TEST_SUITE_P(RealData, OlderLabels,
                         ::testing::Values(std::pair{"poe1", "cn"}, std::pair{"poe1", "tw"}, std::pair{"poe2", "cn"},
                                           std::pair{"poe2", "tw"}),
                         [](const auto& info) { return std::string(info.param.first) + "_" + info.param.second; });

}  // namespace
}  // namespace ls
