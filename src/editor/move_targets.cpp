/*
 * Lists the rules an item of the rule at `source` could move to. It first settles one scope, a
 * path and whether it must match exactly, then keeps the view's other rules that match it. The
 * first matching category wins, so the order of `categories` decides.
 */
#include "editor/move_targets.h"

#include <string>

#include "editor/category_match.h"
#include "editor/state.h"

namespace ls {

std::optional<std::vector<EditorRule>> astGetMoveTargets(const astEditorState& st, const std::vector<catDef>& categories,
                                                         int source) {
  if (source < 0 || static_cast<size_t>(source) >= st.Blocks.size()) return std::nullopt;
  const FilterBlock& b = st.Blocks[static_cast<size_t>(source)];
  if (!b.isRule()) return std::nullopt;
  const RuleNode& from = *b.RuleData;

  std::string path;
  bool exact = false;
  const catDef* scope = nullptr;
  for (const catDef& c : categories) {
    if (matchesCategory(from, c.Path, c.Exact)) {
      scope = &c;
      break;
    }
  }
  if (scope) {
    path = scope->Path;
    exact = scope->Exact;
  } else {
    const std::string_view t = from.Meta.TypePath.view();
    // Without "->" find gives npos and the whole path stays; "a->b->c" gives "a".
    path = std::string(t.substr(0, t.find("->")));
  }

  std::vector<EditorRule> out;
  PreviewTextCache previews;
  forEachViewRule(st.Blocks, [&](size_t i, const RuleNode& n) {
    if (static_cast<int>(i) == source || !matchesCategory(n, path, exact)) return;
    EditorRule r = editorRuleOf(n, static_cast<int>(i), previews);
    r.Ilvl.reset();
    r.DisplayTier.reset();
    r.HideTier.reset();
    r.StartLine = 0;
    r.EndLine = 0;
    out.push_back(std::move(r));
  });
  // A rule alone in its scope answers null too, just as a bad index does.
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace ls
