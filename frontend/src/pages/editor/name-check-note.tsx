// The editor header's note on the item names: how many the game's data
// lacks (a click lists them), or why they were not checked.
import { refreshAll } from './editor-actions';
import { coverageText, nameCheck, showUnknownNames } from './name-check';

export function NameCheckNote() {
  const check = nameCheck.value;
  if (!check) return null;
  if (!check.hasDatabase || !check.complete) {
    return (
      <span id="name-check-note" class="name-check-note muted" title={coverageText(check)}>
        {check.hasDatabase ? '物品名数据库不完整，未检查物品名' : '尚未拉取物品名数据库，未检查物品名'}
      </span>
    );
  }
  if (check.unknown.length === 0) {
    return (
      <span id="name-check-note" class="name-check-note ok" title={coverageText(check)}>
        物品名已检查（{check.checked.length} 个分类）
      </span>
    );
  }
  return (
    <button id="name-check-note" type="button" class="name-check-note bad" title={coverageText(check)} onClick={() => void showUnknownNames(refreshAll)}>
      {check.unknown.length} 个物品名在游戏数据中不存在
    </button>
  );
}
