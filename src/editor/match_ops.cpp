// EditorMatchItem: the game's own answer for a copied item, which the
// clipboard lookup puts above its ranked candidates.
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "editor/category_records.h"
#include "editor/editor_session.h"
#include "editor/item_names.h"
#include "editor/match_records.h"
#include "editor/state.h"
#include "editor/style_view.h"
#include "filter/item_match.h"
#include "filter/writer.h"
#include "translate/builtin_class_names.h"
#include "workspace/paths.h"

namespace ls {
namespace {

// The document as the game reads it: raw blocks as they are, rules as the
// next save writes them, so unsaved edits and disabled rules count.
ItemMatcher matcherOf(const BlockList& blocks) {
  ItemMatcher m;
  blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (b.isRule()) {
      const std::vector<std::string> lines = astGenerateRuleLines(*b.RuleData);
      m.addBlock(i, std::vector<std::string_view>(lines.begin(), lines.end()));
    } else {
      const std::string_view text = b.OriginalText;
      m.addBlock(i, splitLines(text));
    }
  });
  return m;
}

// The same document: every block the same node or the same text as read.
// The prepared matcher keeps its blocks, so no address can be reused by a
// later node while it is compared against.
bool sameBlocks(const BlockList& a, const BlockList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const FilterBlock& x = a[i];
    const FilterBlock& y = b[i];
    if (x.RuleData != y.RuleData || x.Type != y.Type || x.OriginalText.data() != y.OriginalText.data() ||
        x.OriginalText.view().size() != y.OriginalText.view().size()) {
      return false;
    }
  }
  return true;
}

std::string colorText(const std::optional<std::array<int, 4>>& c) { return c ? previewColorText(*c) : ""; }

}  // namespace

struct EditorSession::PreparedMatcher {
  BlockList blocks;
  ItemMatcher matcher;
  std::vector<std::string> baseTypes;
};

std::shared_ptr<const EditorSession::PreparedMatcher> EditorSession::preparedMatcher(const BlockList& blocks) {
  {
    const std::lock_guard lock(matcherMu_);
    if (matcher_ && sameBlocks(matcher_->blocks, blocks)) return matcher_;
  }
  // Prepared without the lock: two lookups at once may both prepare.
  auto made = std::make_shared<PreparedMatcher>(PreparedMatcher{blocks, matcherOf(blocks), {}});
  made->baseTypes = made->matcher.baseTypeNames();
  const std::lock_guard lock(matcherMu_);
  matcher_ = made;
  return made;
}

std::optional<ItemMatchResult> EditorSession::EditorMatchItem(const CopiedItem& copied) {
  // A copy of the blocks, so that matching runs without holding the editor.
  std::shared_ptr<const astEditorState> state;
  BlockList blocks;
  {
    const EditorAccess editor = access();
    if (!editor.state()) return std::nullopt;
    state = editor.loaded();
    blocks = state->Blocks;
  }
  const std::shared_ptr<const PreparedMatcher> prepared = preparedMatcher(blocks);
  const ItemMatcher& matcher = prepared->matcher;
  const std::vector<std::string>& baseTypes = prepared->baseTypes;
  const Config config = env_().config();
  const bool tw = languageOf(config) == "tw";
  const ItemNameTables tables{state->mapping, state->altMapping, builtinClassNames(isPoe2(config), tw),
                              builtinClassNames(isPoe2(config), !tw), baseTypes};
  const GameItem item = englishItem(copied, tables);
  const ItemMatch m = matcher.match(item);

  ItemMatchResult r;
  r.BaseType = item.BaseType;
  r.ItemClass = item.ItemClass;
  if (!m.Block) {
    r.Message = "没有规则匹配此物品：游戏将按默认样式显示";
    return r;
  }
  r.Matched = true;
  r.Index = static_cast<int>(*m.Block);
  r.Shown = m.Shown;
  r.Look = {colorText(m.Look.TextColor), colorText(m.Look.BorderColor), colorText(m.Look.BgColor), m.Look.FontSize};
  for (size_t c : m.Continued) r.Continued.push_back(static_cast<int>(c));
  r.Unknown = m.Unknown;
  const FilterBlock& block = blocks[*m.Block];
  if (block.isRule()) {
    r.ID = block.RuleData->ID;
    r.State = block.RuleData->State;
    r.Rule = editorRuleOf(*block.RuleData, r.Index);
  }
  return r;
}

}  // namespace ls
