// "变更": every unsaved change of the loaded filter, grouped by rule: its
// state, the items that left and came, and each other line before → after.
import * as backend from '../../generated/backend';
import type { ChangeDetail, ChangeInfo } from '../../generated/types';
import { showDialog } from '../../ui/dialog';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import { conditionDef } from './inspector/condition-catalogue';

// The style and item lines by the names the inspector gives them; conditions
// take the conditions tab's labels.
const LINE_NAMES: Record<string, string> = {
  BaseType: '物品',
  Class: '物品分类',
  SetFontSize: '字体大小',
  SetTextColor: '文字颜色',
  SetBorderColor: '边框颜色',
  SetBackgroundColor: '背景颜色',
  PlayAlertSound: '提示音',
  PlayAlertSoundPositional: '提示音',
  CustomAlertSound: '自定义提示音',
  DisableDropSound: '关闭掉落音效',
  EnableDropSound: '开启掉落音效',
  MinimapIcon: '小地图图标',
  PlayEffect: '光柱',
};

export function lineName(keyword: string): string {
  return LINE_NAMES[keyword] ?? conditionDef(keyword)?.label ?? keyword;
}

/** "[T6] 通货/T6幻色石": which rule. */
export function ruleTitle(c: ChangeInfo): string {
  const tier = c.tierNum === null ? '[--]' : `[T${c.tierNum}]`;
  const type = c.tierCn ? `${c.typeCn}/${c.tierCn}` : c.typeCn;
  return `${tier} ${type}`;
}

/** One changed line as the player reads it. */
export function detailLine(d: ChangeDetail): string {
  if (d.what === 'BaseType') {
    const parts = [d.after && `移入 ${d.after}`, d.before && `移出 ${d.before}`].filter(Boolean);
    return `${lineName(d.what)}: ${parts.join('；')}`;
  }
  return `${lineName(d.what)}: ${d.before || '（无）'} → ${d.after || '（删除）'}`;
}

/** Every line of one rule's change: its state first when that changed. */
export function changeLines(c: ChangeInfo): string[] {
  const lines = c.oldState !== c.newState ? [`状态: ${c.oldState} → ${c.newState}`] : [];
  return [...lines, ...c.details.map(detailLine)];
}

export async function showChanges(): Promise<void> {
  let changes: ChangeInfo[];
  try {
    changes = (await backend.EditorGetChanges()) ?? [];
  } catch (err) {
    toast(`获取变更失败: ${errorText(err)}`, 'error');
    return;
  }
  if (changes.length === 0) {
    toast('没有未保存的修改', 'info');
    return;
  }
  const body = (
    <ul class="changes-list">
      {changes.map((c, i) => (
        <li key={i} class="changes-rule">
          <div class="changes-rule-title">{ruleTitle(c)}</div>
          {changeLines(c).map((line, k) => (
            <div key={k} class="changes-detail">
              {line}
            </div>
          ))}
        </li>
      ))}
    </ul>
  );
  await showDialog(`未保存的修改 (${changes.length} 条)`, body, [{ label: '关闭', value: undefined, primary: true }]);
}
