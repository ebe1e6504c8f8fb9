// "变更": the unsaved changes of the loaded filter, one line per rule.
import * as backend from '../../generated/backend';
import type { ChangeInfo } from '../../generated/types';
import { showDialog } from '../../ui/dialog';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';

export function changeLine(c: ChangeInfo): string {
  const tier = c.tierNum === null ? '[--]' : `[T${c.tierNum}]`;
  const type = c.tierCn ? `${c.typeCn}/${c.tierCn}` : c.typeCn;
  return `${tier} ${type}: ${c.oldState} → ${c.newState}`;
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
        <li key={i}>{changeLine(c)}</li>
      ))}
    </ul>
  );
  await showDialog(`未保存的修改 (${changes.length} 条)`, body, [{ label: '关闭', value: undefined, primary: true }]);
}
