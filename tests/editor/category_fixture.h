#pragma once
// A backend object with a filter installed directly, as a load would leave
// it: blocks parsed from a text, the baseline equal to them, and the maps.

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <mutex>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "editor/state.h"
#include "filter/parser.h"
#include "support/test_support.h"
#include "translate/shipped_annotations.h"

namespace ls::test {

// The tag translations that ship with the program for a game (Simplified).
inline TagMap shippedTags(bool poe2) {
  TagMap tags;
  const auto j = nlohmann::json::parse(shippedAnnotationText(poe2, false));
  for (const auto& [k, v] : j.at("tags").items()) tags.emplace(k, v.get<std::string>());
  return tags;
}

// One rule block as the community filter writes it, followed by a blank
// line: state "show", "hide" or "disabled"; `body` lines get the indentation.
inline std::string ruleText(std::string_view type, std::string_view tier, std::string_view state = "show",
                            std::initializer_list<std::string_view> body = {}) {
  const bool disabled = state == "disabled";
  std::string out = disabled ? "#Show" : state == "hide" ? "Hide" : "Show";
  out += " # $type->";
  out += type;
  if (!tier.empty()) {
    out += " $tier->";
    out += tier;
  }
  out += "\n";
  for (std::string_view line : body) {
    out += disabled ? "#\t" : "\t";
    out += line;
    out += "\n";
  }
  return out + "\n";
}

struct EditorViewsTest : ::testing::Test {
  TempDir exe, work;
  App app{AppPlatform{}};

  void SetUp() override { app.startup(exe.path(), work.path()); }

  // Call before install: switching the game drops the loaded filter.
  // Switches the game as the page does: unsaved edits are discarded first.
  void useGame(const std::string& version) {
    app.editor().run(&EditorSession::EditorDiscardChanges);
    app.SetGameVersion(version);
  }

  astEditorState& install(std::string text, const TagMap& tags = {}, NameTable mapping = {}) {
    auto st = std::make_shared<astEditorState>();
    st->filepath = work.file("test.filter");
    st->Blocks = BlockList(parseFilterText(std::move(text), tags));
    st->originalBlks = st->Blocks;
    st->tagsMap = tags;
    st->mapping = std::move(mapping);
    app.editor().access().loaded() = st;
    return *st;
  }

  // The installed state; the guard goes at once (tests call from one thread).
  astEditorState& state() { return app.editor().access().require(); }

  // An edit as the editing operations make it: a changed copy of the node,
  // marked dirty.
  void setRuleState(size_t index, const std::string& s) {
    const EditorAccess editor = app.editor().access();
    astEditorState& st = editor.require();
    auto node = std::make_shared<RuleNode>(*st.Blocks[index].RuleData);
    node->State = s;
    node->Dirty = true;
    st.Blocks.set(index, FilterBlock::rule(std::move(node)));
    st.dirty = true;
  }

  // What the page receives for a call through the binding table.
  nlohmann::ordered_json call(const std::string& method, const nlohmann::json& args = nlohmann::json::array()) {
    const BoundMethod* m = appDispatcher().find(method);
    if (!m) throw std::runtime_error("not bound: " + method);
    return nlohmann::ordered_json::parse(m->invoke(app, args));
  }
};


}  // namespace ls::test
