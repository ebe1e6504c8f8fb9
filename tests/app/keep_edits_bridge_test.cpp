// The player's edits survive a new release of the filter set: translated
// from the earlier release, edited through the page's calls, saved, and
// translated again from the current release.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "common/files.h"
#include "filter/parser.h"
#include "support/fake_platform.h"
#include "support/test_support.h"
#include "translate/translation_tables.h"
#include "workspace/edit_paths.h"
#include "workspace/paths.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// A rule as this test reads it: its tags, its lines trimmed, its header.
struct Rule {
  // Counts every block of the file, raw ones included, because the editor's calls address blocks
  // by this number.
  int index = 0;  // block index
  std::string type, tier;
  std::string header;
  std::vector<std::string> lines;  // body lines without indentation or "#"
  // Taken from the last BaseType line, each value with its quotes still on.
  std::vector<std::string> baseTypes;
  std::string text;  // every line as read, "\r" dropped

  // Compares whole trimmed lines, so operator, spacing and values must all match. A commented-out
  // line counts like a live one, since trimmed() drops its "#".
  bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  // The key that matches rules between releases. Several rules can share it, so pointing at one
  // rule also takes its place within the group.
  std::string group() const { return type + " " + tier; }
};

// Strips blanks and "\r" on the right, and "#", tabs and spaces on the left: "#\tSetFontSize 45"
// and "\tSetFontSize 45" both give "SetFontSize 45". A line of nothing else gives "".
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t start = s.find_first_not_of("#\t ");
  return start == std::string::npos ? "" : s.substr(start);
}

// For BaseType == "A" "B" the result is "A" and "B", in order and with their quotes. A quote
// without a partner ends the scan, and the text after it is ignored.
std::vector<std::string> quotedValues(const std::string& line) {
  std::vector<std::string> out;
  for (size_t q = line.find('"'); q != std::string::npos; q = line.find('"', q)) {
    const size_t end = line.find('"', q + 1);
    if (end == std::string::npos) break;
    out.push_back(line.substr(q, end - q + 1));
    q = end + 1;
  }
  return out;
}

struct Reading {
  std::vector<Rule> rules;
  std::vector<std::string> raw;  // the raw blocks' texts
};

// Sorts the parser's blocks into rules and raw text, dropping "\r" at line ends so that line
// endings cannot make two readings differ. All text is copied into std::string, so the result does
// not depend on the argument staying alive.
Reading readFilter(const std::string& text) {
  Reading out;
  int index = 0;
  for (const FilterBlock& b : parseFilterText(text, {})) {
    if (!b.isRule()) {
      std::string t(b.OriginalText);
      t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
      out.raw.push_back(t);
      ++index;
      continue;
    }
    Rule r;
    r.index = index++;
    r.type = std::string(b.RuleData->Meta.TypePath);
    r.tier = std::string(b.RuleData->Meta.Tier);
    const std::string all(b.RuleData->OriginalLines.joined());
    size_t start = 0;
    bool first = true;
    // With "<=" the empty rest after a final newline is read as one more line: "A\nB\n" gives the
    // text "A\nB\n\n". Readings are only compared with each other, so the extra newline cancels
    // out.
    while (start <= all.size()) {
      size_t nl = all.find('\n', start);
      std::string line = all.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      r.text += line + "\n";
      // The header stays untrimmed, so Show or Hide can be tested at its start. Label lines such
      // as "# >>> x" trim to ">>> x" and are left out, because a translated file has them and the
      // release as shipped need not.
      if (first) r.header = line;
      else if (!trimmed(line).empty() && !trimmed(line).starts_with(">>")) r.lines.push_back(trimmed(line));
      if (!first && trimmed(line).starts_with("BaseType")) r.baseTypes = quotedValues(line);
      first = false;
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    out.rules.push_back(std::move(r));
  }
  return out;
}

// The rules' texts, leaving out every rule of the given tag groups.
std::vector<std::string> textsOutside(const Reading& r, const std::set<std::string>& groups) {
  std::vector<std::string> out;
  for (const Rule& rule : r.rules) {
    // A custom_ tier marks the rule made by EditorCreateRule, which the baseline lacks, so it is
    // skipped whatever the groups. File order is kept, so a rule that changed places shows up as a
    // difference too.
    if (!groups.contains(rule.group()) && !rule.tier.starts_with("custom_")) out.push_back(rule.text);
  }
  return out;
}

struct Game {
  const char* version;  // as SetGameVersion takes it
  const char* folder;
  const char* file;
};

struct KeepEdits : ::testing::TestWithParam<Game> {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  // The App receives the addresses of shell and events. Members are destroyed in reverse order, so
  // those two must stay declared above it.
  App app{AppPlatform{&shell, &events}};
  // Runs started so far, which is also how many "done" events must have arrived.
  int translations = 0;

  // The game is chosen before the mapping is written, because the mapping's path is worked out
  // from the config as it then stands.
  void SetUp() override {
    app.startup(exe.path(), work.path());
    app.SetGameVersion(GetParam().version);
    work.write(fs::relative(translationMappingPath(work.path(), config()), work.path()).string(),
               R"({"Divine Orb": "神圣石", "Chaos Orb": "混沌石"})");
  }
  // Read from disk on each call, so the paths built from it follow the settings currently saved.
  Config config() const { return loadConfig(work.path()); }
  std::string output() const { return joinPath({outputFilterDir(work.path(), config()), GetParam().file}); }
  std::string baseline() const { return joinPath({baselineFilterDir(work.path(), config()), GetParam().file}); }
  std::string record() const {
    std::string stem = GetParam().file;
    // 7 is the length of ".filter"; the record has the filter's name with ".json" in its place.
    return joinPath({editsRecordDir(work.path(), config()), stem.substr(0, stem.size() - 7) + ".json"});
  }

  // A braced list becomes a JSON array, so {false} is sent as [false]. Empty arguments need
  // json::array(), since {} would make null. A status other than 200 is recorded as a failure, but
  // the body is still returned.
  std::string call(const std::string& name, const nlohmann::json& args) {
    CallOutcome out = appDispatcher().call(app, name, args.dump());
    EXPECT_EQ(out.httpStatus, 200) << name << " " << args.dump() << ": " << out.body;
    return out.body;
  }
  // at() throws if the answer has no "result", which ends the test at that call.
  nlohmann::json result(const std::string& name, const nlohmann::json& args) {
    return nlohmann::json::parse(call(name, args)).at("result");
  }

  // Translates `release` as the page does; the run's log.
  std::vector<std::string> translate(const std::string& release) {
    // The path is the same for both releases, so the second call puts the current release in the
    // earlier one's place.
    const std::string source = joinPath({sourceFilterDir(work.path(), config()), GetParam().file});
    test::copyFile(release, source);
    call("TranslateFilters", {false});
    // Events pile up over the test, so the second run has to wait for the second "done"; waiting
    // for one would return at once on the first run's event.
    EXPECT_TRUE(events.waitFor("done", static_cast<size_t>(++translations), std::chrono::seconds(120)));
    // The task is joined before its state is read, so the log returned is that of a finished run.
    app.tasks().joinTask();
    return app.tasks().GetTaskState().log;
  }
};

// Gives the first line containing the part, or "" when there is none, which callers test with
// empty().
std::string lineWith(const std::vector<std::string>& log, const std::string& part) {
  for (const std::string& line : log) {
    if (line.find(part) != std::string::npos) return line;
  }
  return "";
}

// Picks rules that both releases share, makes a different kind of edit on each, and also hides one
// rule that the current release lacks. After the second translation, the baseline (translated
// without edits) is compared with the output (edits applied): they may differ only in the edited
// groups and the created rule. The record, the log line and the editor must then agree on what was
// applied, and applying again must change nothing.
TEST_P(KeepEdits, EditsOfTheEarlierReleaseComeBackInTheCurrentOne) {
  const Game& g = GetParam();
  const std::string older = test::realdataDir() + "/older/" + g.folder + "/" + g.file;
  const std::string current = test::realdataDir() + "/" + g.folder + "/" + g.file;
  translate(older);
  // Read from the translated output, the file the editor loads below, so the block indices in it
  // are valid for the editor's calls.
  const Reading was = readFilter(test::readOrFail(output()));
  Reading now;  // the current release, read the same way, for the picks
  {
    std::string text = test::readOrFail(current);
    now = readFilter(text);
  }
  // A rule is stable when the current release has the same tags, in the same place
  // among its group, with the same lines: an edit of it must come back.
  std::map<std::string, int> seen;
  std::map<std::string, const Rule*> current_;
  {
    std::map<std::string, int> n;
    // The key is the group plus its running number: the second rule of type A and tier B becomes
    // "A B#1". The pointers stay valid because now.rules is not changed afterwards.
    for (const Rule& r : now.rules) current_[r.group() + "#" + std::to_string(n[r.group()]++)] = &r;
  }
  std::vector<const Rule*> stable;
  const Rule* gone = nullptr;
  std::set<std::string> currentGroups;
  for (const Rule& r : now.rules) currentGroups.insert(r.group());
  for (const Rule& r : was.rules) {
    const std::string key = r.group() + "#" + std::to_string(seen[r.group()]++);
    auto it = current_.find(key);
    if (it != current_.end() && it->second->lines == r.lines && it->second->header == r.header) stable.push_back(&r);
    // The first shown rule whose group is absent from the current release. It has to start as Show
    // so that hiding it is a real edit, one that later finds no rule to land on.
    if (!gone && !currentGroups.contains(r.group()) && r.header.starts_with("Show")) gone = &r;
  }
  ASSERT_NE(gone, nullptr);
  // Each group is picked at most once. Otherwise an extraction or deletion could shift the place
  // of another edited rule in the same group, and find() relies on that place.
  std::set<std::string> used;
  // Returns the first stable rule that fits and whose group is unused, so the order of the picks
  // below decides who gets which rule. If none fits, the failure is recorded and the first stable
  // rule stands in, because a reference must be returned.
  auto pick = [&](const std::function<bool(const Rule&)>& ok) -> const Rule& {
    for (const Rule* r : stable) {
      if (!used.contains(r->group()) && !r->type.empty() && ok(*r)) {
        used.insert(r->group());
        return *r;
      }
    }
    ADD_FAILURE() << "no rule to pick";
    return *stable.front();
  };
  auto shown = [](const Rule& r) { return r.header.starts_with("Show"); };
  // Accepts a shown rule with at least n values whose line is exactly BaseType == followed by
  // those values, one space apart. Rules using another operator, or none, are passed over.
  auto items = [](size_t n) { return [n](const Rule& r) { return r.header.starts_with("Show") && r.baseTypes.size() >= n && r.has("BaseType == " + [&] { std::string s; for (size_t i = 0; i < r.baseTypes.size(); ++i) s += (i ? " " : "") + r.baseTypes[i]; return s; }()); }; };
  const Rule& hidden = pick(shown);
  // Two values are needed so that the rule still has one after the move; the extraction below
  // needs two for the same reason.
  const Rule& moveFrom = pick(items(2));
  const Rule& moveTo = pick(items(1));
  const Rule& extractFrom = pick(items(2));
  const Rule& coloured = pick(shown);
  // The rule must have no such line yet, so that the one looked for at the end can only come from
  // the edit. The next pick and the last one apply the same idea to ItemLevel and
  // DisableDropSound.
  const Rule& sounding = pick([](const Rule& r) {
    return r.header.starts_with("Show") && std::none_of(r.lines.begin(), r.lines.end(), [](const std::string& l) { return l.starts_with("PlayAlertSound"); });
  });
  const Rule& levelled = pick([](const Rule& r) {
    return r.header.starts_with("Show") && std::none_of(r.lines.begin(), r.lines.end(), [](const std::string& l) { return l.starts_with("ItemLevel"); });
  });
  const Rule& deleted = pick(shown);
  const Rule& sourced = pick([](const Rule& r) { return r.header.starts_with("Show") && !r.has("DisableDropSound True"); });
  const std::string moved = moveFrom.baseTypes.back(), extracted = extractFrom.baseTypes.front();
  // The editor's calls take an item without quotes, while baseTypes holds it with them.
  auto bare = [](const std::string& quoted) { return quoted.substr(1, quoted.size() - 2); };

  call("EditorLoadFilter", {"3-STRICT"});
  // The rule's ID as the page learns it, from a search for its tier.
  auto idOf = [&](const Rule& r) -> std::string {
    // A search for the tier can hit several rules, so the block index decides which hit is meant.
    // That only works while the indices read from the output still hold.
    const nlohmann::json hits = result("EditorSearch", {r.tier});
    if (hits.is_array()) {
      for (const auto& h : hits) {
        if (h.at("index") == r.index) return h.at("id");
      }
    }
    ADD_FAILURE() << "no ID for " << r.group();
    return "";
  };
  // Both rules go in one call, and the result of 2 shows that both changed. Only the first can
  // come back after the update.
  EXPECT_EQ(result("EditorChangeState", nlohmann::json::array({nlohmann::json::array({hidden.index, gone->index}), "hide",
                                                               nlohmann::json::array({idOf(hidden), idOf(*gone)})})),
            2);
  call("EditorMoveBaseType", {bare(moved), moveFrom.index, moveTo.index, idOf(moveFrom), idOf(moveTo)});
  call("EditorUpdateColor", {coloured.index, "text", 10, 20, 30, 255, idOf(coloured)});
  call("EditorUpdateSound", {sounding.index, 5, 200, idOf(sounding)});
  call("EditorUpdateRuleCondition", {levelled.index, "ItemLevel", ">=", {"1"}, idOf(levelled)});
  // The source call replaces the whole rule text, so the current text is fetched first and one
  // line is added to it.
  const std::string source = result("EditorGetRuleSource", {sourced.index});
  call("EditorUpdateRuleSource", {sourced.index, source + "\n\tDisableDropSound True", idOf(sourced)});
  // Structural edits last, the later block first: the indices read above stay true.
  if (deleted.index > extractFrom.index) {
    call("EditorDeleteRule", {deleted.index, idOf(deleted)});
    call("EditorExtractBaseType", {bare(extracted), extractFrom.index, idOf(extractFrom)});
  } else {
    call("EditorExtractBaseType", {bare(extracted), extractFrom.index, idOf(extractFrom)});
    call("EditorDeleteRule", {deleted.index, idOf(deleted)});
  }
  // Created last, since no later call depends on a block index.
  call("EditorCreateRule", {"通货"});
  call("EditorSave", nlohmann::json::array());
  ASSERT_TRUE(pathExists(record()));

  const std::vector<std::string> log = translate(current);
  const std::string report = lineWith(log, "已重新应用我的修改: " + std::string(g.file) + ": 应用 ");
  ASSERT_FALSE(report.empty()) << testing::PrintToString(log);
  std::cout << "[figures] " << g.folder << ": " << report << "\n";

  // The baseline holds the release translated without the edits, so whatever differs in the output
  // comes from reapplying them.
  const Reading fresh = readFilter(test::readOrFail(baseline()));
  const Reading saved = readFilter(test::readOrFail(output()));
  // The baseline is the current release as translated: its rules are the release's.
  ASSERT_EQ(fresh.rules.size(), now.rules.size());

  // Nothing outside the edited rules' groups changed.
  std::set<std::string> touched;
  // The rule that is gone needs no entry here: its group does not occur in the current release.
  for (const Rule* r : {&hidden, &moveFrom, &moveTo, &extractFrom, &coloured, &sounding, &levelled, &deleted, &sourced}) {
    touched.insert(r->group());
  }
  EXPECT_EQ(textsOutside(saved, touched), textsOutside(fresh, touched));
  // Raw text outside the rules is the same, but for the "# >>>" labels the
  // translation puts above each rule: a deleted rule leaves its label, as in
  // the editor, and that merges two raw blocks into one.
  auto rawLines = [](const Reading& r) {
    std::vector<std::string> out;
    for (const std::string& block : r.raw) {
      size_t start = 0;
      for (size_t nl; start <= block.size(); start = nl + 1) {
        nl = block.find('\n', start);
        const std::string line = block.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.starts_with("# >>>")) out.push_back(line);
        // Leaving here also keeps start = nl + 1 from wrapping npos round to 0, which would read
        // the block again without end.
        if (nl == std::string::npos) break;
      }
    }
    return out;
  };
  EXPECT_EQ(rawLines(saved), rawLines(fresh));

  // Each edit is in the file, on its rule.
  auto only = [&](const Rule& r) -> std::vector<const Rule*> {
    std::vector<const Rule*> out;
    for (const Rule& s : saved.rules) {
      if (s.group() == r.group()) out.push_back(&s);
    }
    return out;
  };
  // Only for rules taken from was.rules, since the place is counted until the address matches.
  // Groups with an extraction or a deletion are checked through only() instead, because their
  // number of rules changed.
  auto find = [&](const Rule& r) -> const Rule& {
    // The rule of that group whose place among its group is the edited rule's.
    int nth = 0;
    for (const Rule& w : was.rules) {
      if (&w == &r) break;
      if (w.group() == r.group()) ++nth;
    }
    const auto group = only(r);
    EXPECT_LT(static_cast<size_t>(nth), group.size()) << r.group();
    // A place past the end falls back to the last rule, after the failure above. For an empty
    // group size() - 1 wraps to the largest value, so nth is kept and at() throws. The reference
    // points into saved, not into the local vector.
    return *group.at(std::min(static_cast<size_t>(nth), group.size() - 1));
  };
  EXPECT_TRUE(find(hidden).header.starts_with("Hide")) << find(hidden).text;
  // The item must be gone from its old rule and present exactly once in the new one, so neither a
  // loss nor a doubling passes.
  EXPECT_EQ(std::count(find(moveFrom).baseTypes.begin(), find(moveFrom).baseTypes.end(), moved), 0);
  EXPECT_EQ(std::count(find(moveTo).baseTypes.begin(), find(moveTo).baseTypes.end(), moved), 1);
  EXPECT_TRUE(find(coloured).has("SetTextColor 10 20 30 255")) << find(coloured).text;
  EXPECT_TRUE(find(sounding).has("PlayAlertSound 5 200")) << find(sounding).text;
  EXPECT_TRUE(find(levelled).has("ItemLevel >= 1")) << find(levelled).text;
  EXPECT_TRUE(find(sourced).has("DisableDropSound True")) << find(sourced).text;
  // The extracted item: a rule of its own in the source's group, the source without it.
  int holding = 0;
  for (const Rule* r : only(extractFrom)) {
    // Exactly one rule may hold the extracted item, and it must hold nothing else; the other rules
    // of the group must not mention it.
    if (r->baseTypes == std::vector<std::string>{extracted}) ++holding;
    else EXPECT_EQ(std::count(r->baseTypes.begin(), r->baseTypes.end(), extracted), 0) << r->text;
  }
  EXPECT_EQ(holding, 1);
  // With three rules of the group in the baseline, the output must have two.
  EXPECT_EQ(only(deleted).size() + 1, std::count_if(fresh.rules.begin(), fresh.rules.end(),
                                                    [&](const Rule& r) { return r.group() == deleted.group(); }));
  EXPECT_EQ(std::count_if(saved.rules.begin(), saved.rules.end(), [](const Rule& r) { return r.tier.starts_with("custom_"); }), 1);

  // The edit of a rule the current release no longer has is reported, and kept.
  const auto rec = nlohmann::json::parse(test::readOrFail(record()));
  int applied = 0, reported = 0;
  bool goneReported = false;
  for (const auto& e : rec.at("edits")) {
    if (e.at("applied").get<bool>()) {
      ++applied;
      continue;
    }
    ++reported;
    // An edit that was not applied must say why, whichever rule it belongs to.
    EXPECT_FALSE(e.value("reason", "").empty()) << e.dump();
    if (e.at("rule").at("type") == gone->type && e.at("rule").at("tier") == gone->tier) {
      EXPECT_EQ(e.at("reason"), "规则已不存在");
      goneReported = true;
    }
  }
  EXPECT_TRUE(goneReported);
  // The figures in the log are checked against the record's own entries: 9 applied and 1 not would
  // have to read "应用 9 项, 无法应用 1 项".
  EXPECT_EQ(report, "已重新应用我的修改: " + std::string(g.file) + ": 应用 " + std::to_string(applied) + " 项, 无法应用 " +
                        std::to_string(reported) + " 项");

  // The editor shows the same; applying again changes nothing.
  call("EditorLoadFilter", {"3-STRICT"});
  const auto view = result("EditorGetMyEdits", nlohmann::json::array());
  EXPECT_EQ(view.at("report"), report.substr(report.find("已重新应用")));
  // The loaded file already holds the edits, so applying them again must give the same figures
  // and, as checked next, leave the filter not dirty.
  EXPECT_EQ(result("EditorReapplyMyEdits", nlohmann::json::array()), view.at("report"))
      << result("EditorGetMyEdits", nlohmann::json::array()).dump(1);
  EXPECT_EQ(result("EditorGetStats", nlohmann::json::array()).at("dirty"), false)
      << result("EditorGetMyEdits", nlohmann::json::array()).dump(1);

  // On the file as translated, the application is one undo step.
  test::copyFile(baseline(), output());
  call("EditorLoadFilter", {"3-STRICT"});
  EXPECT_EQ(result("EditorReapplyMyEdits", nlohmann::json::array()), view.at("report"));
  EXPECT_EQ(result("EditorUndo", nlohmann::json::array()), "重新应用我的修改");
  call("EditorSave", nlohmann::json::array());
  // A single undo followed by a save must give back the baseline byte for byte, which shows that
  // no edit was left outside that step.
  EXPECT_EQ(test::readOrFail(output()), test::readOrFail(baseline()));
}

// The folder serves as the test's name because GoogleTest allows only letters, digits and
// underscores there, and the file names contain spaces.
INSTANTIATE_TEST_SUITE_P(Releases, KeepEdits,
                         ::testing::Values(Game{"POE1", "poe1", "Quellmark's filter - 3-STRICT.filter"},
                                           Game{"POE2", "poe2", "Quellmark's filter 2 - 3-STRICT.filter"}),
                         [](const auto& info) { return std::string(info.param.folder); });

// The record is cut off in the middle of its JSON. The run must report that, finish without any
// edits and leave the record's bytes alone, and so must a later save from the editor.
TEST(KeepEditsRecord, AnUnreadableRecordIsKeptAndTheTranslationCompletes) {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  app.startup(exe.path(), work.path());
  const Config c = loadConfig(work.path());
  work.write(fs::relative(translationMappingPath(work.path(), c), work.path()).string(), R"({"Divine Orb": "神圣石"})");
  const std::string file = "Quellmark's filter - 3-STRICT.filter";
  work.write(fs::relative(joinPath({sourceFilterDir(work.path(), c), file}), work.path()).string(),
             "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\"\n\tSetFontSize 45\n");
  const std::string broken = "{\"filter\": \"x\", \"edits\": [ {\"kind\": ";
  work.write("edits/poe1/Quellmark's filter - 3-STRICT.json", broken);
  work.write(fs::relative(joinPath({baselineFilterDir(work.path(), c), file}), work.path()).string(),
             "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\"\n\tSetFontSize 45\n");
  ASSERT_EQ(appDispatcher().call(app, "TranslateFilters", "[false]").httpStatus, 200);
  ASSERT_TRUE(events.waitFor("done"));
  app.tasks().joinTask();
  const TaskState state = app.tasks().GetTaskState();
  const std::string error = lineWith(state.log, "我的修改记录无法读取: ");
  EXPECT_NE(error.find("edits/poe1/Quellmark's filter - 3-STRICT.json: JSON"), std::string::npos) << error;
  EXPECT_EQ(test::readOrFail(work.file("edits/poe1/Quellmark's filter - 3-STRICT.json")), broken);
  EXPECT_FALSE(lineWith(state.log, "汇总: 已翻译").empty());
  // No edit could be read, so the output has to equal the baseline.
  EXPECT_EQ(test::readOrFail(joinPath({outputFilterDir(work.path(), c), file})),
            test::readOrFail(joinPath({baselineFilterDir(work.path(), c), file})));

  // The editor says the same and leaves the file alone on a save.
  appDispatcher().call(app, "EditorLoadFilter", R"(["3-STRICT"])");
  const CallOutcome view = appDispatcher().call(app, "EditorGetMyEdits", "[]");
  EXPECT_NE(view.body.find("我的修改记录无法读取"), std::string::npos) << view.body;
  appDispatcher().call(app, "EditorChangeState", R"([[0], "hide", null])");
  // The save itself must succeed even though the record cannot be read; only the record stays
  // untouched.
  EXPECT_EQ(appDispatcher().call(app, "EditorSave", "[]").httpStatus, 200);
  EXPECT_EQ(test::readOrFail(work.file("edits/poe1/Quellmark's filter - 3-STRICT.json")), broken);
}

}  // namespace
}  // namespace ls
