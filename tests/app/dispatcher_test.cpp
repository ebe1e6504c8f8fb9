/*
 * Sends calls through the app's method table as text, a method name and a JSON array of arguments,
 * and checks the HTTP status and the exact JSON answer. Each fixture test gets its own App,
 * started over fresh temporary directories and fake platform parts; rows inside one test share
 * that App, so their order matters. An error reported by the method itself still has status 200,
 * while arguments that do not fit give 400 and an unknown name 404. The Bridge tests need no App:
 * they check the method table itself and compare the generated TypeScript files with what the code
 * would print now.
 */
#include "app/dispatcher.h"

#include <set>

#include <gtest/gtest.h>

#include "app/app.h"
#include "common/files.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

struct DispatcherTest : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  // The App is given pointers to shell and events, so both must be declared above it: members are
  // built from top to bottom and destroyed in reverse, which keeps the two alive for as long as
  // the App is.
  App app{AppPlatform{&shell, &events}};
  void SetUp() override { app.startup(exe.path(), work.path()); }
  CallOutcome call(const std::string& name, const std::string& body) {
    return appDispatcher().call(app, name, body);
  }
};

TEST_F(DispatcherTest, ResultsErrorsAndBadRequests) {
  // Later rows read what earlier ones stored: GetGameVersion answers POE1 first and POE2 once
  // SetGameVersion has run, and GetActiveProfile returns the profile set just before it. The empty
  // body in the third row counts as an empty argument list. Argument positions in the messages
  // start at 1.
  struct Case {
    const char* method;
    const char* body;
    int status;
    std::string answer;
  } cases[] = {
      {"GetGameVersion", "[]", 200, R"({"result":"POE1"})"},
      {"SetGameVersion", R"(["POE2"])", 200, R"({"result":null})"},
      {"GetGameVersion", "", 200, R"({"result":"POE2"})"},
      {"SetGameVersion", R"(["poe2"])", 200, R"({"error":"无效的游戏版本: poe2"})"},
      {"SetGameVersion", R"([2])", 400, R"({"error":"argument 1 of SetGameVersion has the wrong type"})"},
      {"SetGameVersion", R"([])", 400, R"({"error":"SetGameVersion takes 1 argument(s), got 0"})"},
      {"SetGameVersion", R"({"version":"POE2"})", 400,
       R"({"error":"the request body must be a JSON array of the arguments of SetGameVersion"})"},
      {"SetAlwaysOnTop", R"([1])", 400, R"({"error":"argument 1 of SetAlwaysOnTop has the wrong type"})"},
      {"SetAlwaysOnTop", R"([true])", 200, R"({"result":null})"},
      // Integers beyond an int are refused, never wrapped (2^64-1 would read as -1).
      {"EditorUpdateFontSize", R"([1,18446744073709551615,""])", 400,
       R"({"error":"argument 2 of EditorUpdateFontSize has the wrong type"})"},
      {"EditorUpdateFontSize", R"([1,2147483648,""])", 400,
       R"({"error":"argument 2 of EditorUpdateFontSize has the wrong type"})"},
      {"EditorUpdateFontSize", R"([1,1e300,""])", 400, R"({"error":"argument 2 of EditorUpdateFontSize has the wrong type"})"},
      {"EditorUpdateFontSize", R"([1,-1e300,""])", 400, R"({"error":"argument 2 of EditorUpdateFontSize has the wrong type"})"},
      // A number no double holds is a bad request, and its text is not repeated.
      {"EditorUpdateFontSize", R"([1,1e400,""])", 400,
       R"({"error":"the request body must be a JSON array of the arguments of EditorUpdateFontSize"})"},
      {"SetGameVersion", R"([1e400])", 400,
       R"({"error":"the request body must be a JSON array of the arguments of SetGameVersion"})"},
      {"UpdateActiveProfile", R"([{"repo":"a/b","tag":"t","strictness":[1,2]}])", 200, R"({"result":null})"},
      {"GetActiveProfile", "[]", 200, R"({"result":{"repo":"a/b","tag":"t","strictness":[1,2]}})"},
      {"UpdateActiveProfile", R"(["a/b"])", 400, R"({"error":"argument 1 of UpdateActiveProfile has the wrong type"})"},
      {"NoSuchMethod", "[]", 404, R"({"error":"unknown method: NoSuchMethod"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.body);
    CallOutcome out = call(c.method, c.body);
    EXPECT_EQ(out.httpStatus, c.status);
    EXPECT_EQ(out.body, c.answer);
  }
}

// Request bodies nest at most 512 levels: a deeper value under any key used to
// exhaust the stack while the profile was copied and written back.
TEST_F(DispatcherTest, DeeplyNestedBodiesAreRefused) {
  // nested(2) gives "[[]]". In the table below, the argument array and the profile object around
  // the value add two levels of their own, so nested(511) makes 513 and is refused, while
  // nested(510) makes exactly 512 and passes.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const std::string tooDeep = R"({"error":"the request body nests deeper than 512 levels"})";
  struct Case {
    std::string name, method, body;
    int status;
    std::string answer;
  } cases[] = {
      {"140000 levels under a key", "UpdateActiveProfile",
       R"([{"repo":"a/b","tag":"t","x":)" + nested(140000) + "}]", 400, tooDeep},
      {"513 levels in all", "UpdateActiveProfile", R"([{"repo":"a/b","tag":"t","x":)" + nested(511) + "}]", 400,
       tooDeep},
      {"512 levels in all", "UpdateActiveProfile", R"([{"repo":"c/d","tag":"t","x":)" + nested(510) + "}]", 200,
       R"({"result":null})"},
      {"brackets inside a text do not nest", "SetGameVersion", "[\"" + std::string(1000, '[') + "\\\"{\"]", 200,
       R"({"error":"无效的游戏版本: )" + std::string(1000, '[') + R"(\"{"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CallOutcome out = call(c.method, c.body);
    EXPECT_EQ(out.httpStatus, c.status);
    EXPECT_EQ(out.body, c.answer);
  }
  EXPECT_EQ(app.GetActiveProfile().repo, "c/d") << "only the call within the limit was stored";
}

TEST_F(DispatcherTest, StatusKeysInOrder) {
  // The answer is compared as text and not as parsed JSON, so a change in key order fails here
  // too. An empty workspace has no config or mapping, yet hasAnnotation is already true.
  EXPECT_EQ(call("GetStatus", "[]").body,
            R"({"result":{"baseDir":")" + work.path() +
                R"(","mappingCount":0,"filterCount":0,"outputCount":0,"hasConfig":false,"hasMapping":false,"hasAnnotation":true}})");
}

// The profile the page sends is read as config.json is: keys in any case, a
// value of the wrong type left at its default.
TEST_F(DispatcherTest, ProfileFromThePageIsReadLeniently) {
  // REPO still fills repo, the number 7 leaves tag empty, and the unknown key is ignored. Array
  // elements are judged one by one: in [2,"x"] the 2 is kept and only the second falls back to 0.
  EXPECT_EQ(call("UpdateActiveProfile", R"([{"REPO":"a/b","Tag":7,"strictness":[2,"x"],"extra":1}])").body,
            R"({"result":null})");
  EXPECT_EQ(call("GetActiveProfile", "[]").body, R"({"result":{"repo":"a/b","tag":"","strictness":[2,0]}})");
}

// The page calls the backend only through the generated wrappers and sees
// its records through the generated interfaces; both must match the backend
// exactly. Regenerate with scripts/gen-ts.sh.
TEST(Bridge, GeneratedWrappersMatchTheTable) {
  const std::string path = std::string(LS_SOURCE_DIR) + "/frontend/src/generated/backend.ts";
  // The whole file must match, spaces and line ends included, so a hand edit to it fails just as a
  // changed method does.
  EXPECT_EQ(test::readOrFail(path), appDispatcher().typescriptBridge())
      << "frontend/src/generated/backend.ts is stale: run build/src/lootsmith --print-ts-bridge > " << path;
}

TEST(Bridge, GeneratedTypesMatchTheRecords) {
  const std::string path = std::string(LS_SOURCE_DIR) + "/frontend/src/generated/types.ts";
  EXPECT_EQ(test::readOrFail(path), appDispatcher().typescriptTypes())
      << "frontend/src/generated/types.ts is stale: run build/src/lootsmith --print-ts-types > " << path;
}

TEST(Bridge, GeneratedEventsMatchTheTable) {
  const std::string path = std::string(LS_SOURCE_DIR) + "/frontend/src/generated/events.ts";
  EXPECT_EQ(test::readOrFail(path), typescriptEvents())
      << "frontend/src/generated/events.ts is stale: run build/src/lootsmith --print-ts-events > " << path;
}

TEST(Bridge, EveryMethodNamedOnce) {
  std::set<std::string> seen;
  // insert reports false in second when the name is already in the set, and the message then
  // prints the repeated name.
  for (const auto& m : appDispatcher().methods()) EXPECT_TRUE(seen.insert(m.name).second) << m.name;
}

}  // namespace
}  // namespace ls
