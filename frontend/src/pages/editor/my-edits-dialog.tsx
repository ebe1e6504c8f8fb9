// "我的修改": the player's edits of the loaded filter that are kept when a
// new version of the filter set is translated. Each can be dropped (an
// applied one is then taken back in the editor, one undo step), and the
// list applied again on demand.
import { signal } from '@preact/signals';
import * as backend from '../../generated/backend';
import type { MyEditsView } from '../../generated/types';
import { showDialog } from '../../ui/dialog';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import { refreshAll } from './editor-actions';

// The view the open dialog shows; every action replaces it with the answer.
const view = signal<MyEditsView | null>(null);

async function act(run: () => Promise<MyEditsView | string>): Promise<void> {
  try {
    const answer = await run();
    if (typeof answer === 'string') {
      toast(answer, 'success');
      view.value = await backend.EditorGetMyEdits();
    } else {
      view.value = answer;
    }
  } catch (err) {
    toast(errorText(err), 'error');
    return;
  }
  await refreshAll();
}

function MyEditsPanel() {
  const v = view.value;
  if (!v) return <p class="my-edits-note">正在读取…</p>;
  if (!v.filter) return <p class="my-edits-note">未加载过滤器</p>;
  if (!v.tracked) return <p class="my-edits-note">该过滤器不是翻译生成的，它的修改不会在更新时保留。</p>;
  if (v.error) return <p class="my-edits-note error">{v.error}（该文件已保留，未作改动）</p>;
  const waiting = v.edits.filter((e) => !e.applied).length;
  return (
    <div class="my-edits">
      {v.report && <p class="my-edits-report">{v.report}</p>}
      <p class="my-edits-note">
        共 {v.edits.length} 项，已生效 {v.edits.length - waiting} 项，无法应用 {waiting} 项。保存时更新；翻译新版本后会自动重新应用。
      </p>
      {v.edits.length === 0 ? (
        <p class="my-edits-note">还没有修改</p>
      ) : (
        <table id="my-edits-list" class="my-edits-list">
          <tbody>
            {v.edits.map((e) => (
              <tr key={e.index} class={e.applied ? 'my-edit' : 'my-edit waiting'}>
                <td class="my-edit-kind">{e.kind}</td>
                <td class="my-edit-rule" title={e.rule}>
                  {e.rule}
                </td>
                <td class="my-edit-detail" title={e.detail}>
                  {e.detail}
                </td>
                <td class="my-edit-state">{e.applied ? '已生效' : `无法应用: ${e.reason}`}</td>
                <td>
                  <button type="button" class="btn btn-small my-edit-drop" title="放弃这项修改" onClick={() => void act(() => backend.EditorDropMyEdit(e.index))}>
                    放弃
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      <div class="my-edits-actions">
        <button id="btn-reapply-my-edits" type="button" class="btn" onClick={() => void act(() => backend.EditorReapplyMyEdits())}>
          重新应用我的修改
        </button>
        <button
          id="btn-drop-all-my-edits"
          type="button"
          class="btn"
          disabled={v.edits.length === 0}
          onClick={() => void act(() => backend.EditorDropAllMyEdits())}
        >
          全部放弃
        </button>
      </div>
    </div>
  );
}

export async function showMyEdits(): Promise<void> {
  view.value = null;
  const shown = showDialog('我的修改', <MyEditsPanel />, [{ label: '关闭', value: undefined, primary: true }]);
  try {
    view.value = await backend.EditorGetMyEdits();
  } catch (err) {
    toast(`读取我的修改失败: ${errorText(err)}`, 'error');
  }
  await shown;
}

/** On opening a filter: the last re-application of its edits, as the log said it. */
export async function noticeReapplied(): Promise<void> {
  try {
    const v = await backend.EditorGetMyEdits();
    if (v.report) toast(v.report, 'info', 6000);
    else if (v.error) toast(v.error, 'error', 6000);
  } catch {
    // The notice is a courtesy: the view says the same on demand.
  }
}
