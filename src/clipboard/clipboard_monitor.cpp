/*
 * Turns clipboard changes into item lookups. The loop blocks on the source, drops empty and
 * repeated text, and hands the rest to the lookup, which parses it, asks the editor for rules,
 * passes the result to ctx.show and then raises the window.
 */
#include "clipboard/clipboard_monitor.h"

#include <exception>
#include <mutex>

#include "clipboard/item_props.h"
#include "clipboard/item_text.h"
#include "clipboard/overlay_records.h"
#include "common/shell.h"
#include "editor/editor_session.h"

namespace ls {

bool lookUpItemText(const std::string& text, const LookupContext& ctx) {
  if (!looksLikePoEItem(text)) return false;
  OverlayResult result;
  result.Item = ParseClipboardItemFull(text);
  // A label alone is not enough: "Rarity: Rare" without a separator line yields neither class nor
  // base type, so nothing is shown.
  if (result.Item.BaseType.empty() && result.Item.ItemClass.empty()) return false;
  if (ctx.editor) {
    try {
      // A lookup without rules helps nobody; a failed load leaves it without.
      ctx.editor->EditorLoadFirstFilterIfNone();
      if (auto rules = ctx.editor->EditorSearchItem(result.Item)) result.Rules = std::move(*rules);
      result.Applied = ctx.editor->EditorMatchItem(readCopiedItem(text));
    } catch (const std::exception&) {
      // The result is still shown, without rules.
    }
  }
  if (ctx.show) ctx.show(result);
  if (Shell* shell = ctx.env ? ctx.env().shell : nullptr) {
    try {
      shell->showWindow();
      shell->setAlwaysOnTop(true);
    } catch (const std::exception&) {
    }
  }
  return true;
}

void clipboardMonitor(ClipboardSource& source, const CancelToken& stop, const LookupContext& ctx) {
  std::string last;
  while (source.waitForChange(stop)) {
    std::string text = source.readClipboardText();
    // A stop raised during the read must not bring the window up once more.
    if (stop.cancelled()) break;
    // Unchanged text costs one comparison and no parsing.
    if (text.empty() || text == last) continue;
    lookUpItemText(text, ctx);
    // Only the latest text is kept, so copying A, B, A looks A up twice.
    last = std::move(text);
  }
  // Reached without a stop only when the source gave up, which is the one ending worth logging.
  if (!stop.cancelled() && ctx.env) {
    if (const WorkEnv env = ctx.env(); env.log) env.log("剪贴板监视已停止：无法再读取剪贴板，请关闭后重新打开游戏内覆盖模式");
  }
}

}  // namespace ls
