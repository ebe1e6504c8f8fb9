// The toolbar: filter selector, search box, strictness, presets, undo, redo,
// save, changes and the player's kept edits.
import { useRef } from 'preact/hooks';
import { editor } from './editor-state';
import { loadFilter, openOtherFilterFile, OTHER_FILE, refreshList } from './editor-actions';
import { showChanges } from './changes-dialog';
import { showMyEdits } from './my-edits-dialog';
import { mayDropEdits, redo, save, undo } from './journal-actions';
import { PresetsMenu, StrictnessControl } from './state-controls';

const SEARCH_DELAY_MS = 300;
let searchTimer = 0;

/** Runs the search on the box's text; an empty text leaves search mode. */
export async function runSearch(): Promise<void> {
  window.clearTimeout(searchTimer);
  editor.searchMode.value = editor.searchText.value.trim() !== '';
  // The old list must not pass for the hits while they are read.
  editor.entries.value = [];
  editor.listLoaded.value = false;
  await refreshList(true);
}

export function focusEditorSearch(): void {
  const box = document.getElementById('editor-search') as HTMLInputElement | null;
  box?.focus();
  box?.select();
}

/** The selector's item that opens a filter file from another folder. */
const OPEN_OTHER = '/open';

async function onFilterChange(select: HTMLSelectElement): Promise<void> {
  const name = select.value;
  if (name === OTHER_FILE) return;
  if (!(await mayDropEdits())) {
    select.value = editor.filter.value;
    return;
  }
  if (name === OPEN_OTHER) {
    select.value = editor.filter.value;
    await openOtherFilterFile();
    return;
  }
  await loadFilter(name);
}

export function Toolbar() {
  const select = useRef<HTMLSelectElement>(null);
  const dirty = editor.stats.value?.dirty === true;
  return (
    <div id="editor-toolbar" class="editor-toolbar">
      <select id="editor-filter" ref={select} value={editor.filter.value} onChange={(e) => void onFilterChange(e.currentTarget)}>
        {editor.filters.value.map((name) => (
          <option key={name} value={name}>
            {name}
          </option>
        ))}
        {editor.otherFile.value && <option value={OTHER_FILE}>{`${editor.otherFile.value}（其他目录）`}</option>}
        <option value={OPEN_OTHER}>打开其他过滤器文件…</option>
      </select>
      <input
        id="editor-search"
        class="editor-search"
        type="search"
        placeholder="搜索物品或规则…"
        value={editor.searchText.value}
        onInput={(e) => {
          editor.searchText.value = e.currentTarget.value;
          window.clearTimeout(searchTimer);
          searchTimer = window.setTimeout(() => void runSearch(), SEARCH_DELAY_MS);
        }}
      />
      <span class="toolbar-gap" />
      <StrictnessControl />
      <PresetsMenu />
      <button id="btn-undo" type="button" class="btn" title="撤销 (Ctrl+Z)" onClick={() => void undo()}>
        撤销
      </button>
      <button id="btn-redo" type="button" class="btn" title="重做 (Ctrl+Shift+Z / Ctrl+Y)" onClick={() => void redo()}>
        重做
      </button>
      <button id="btn-save" type="button" class={dirty ? 'btn btn-save dirty' : 'btn btn-save'} title="保存 (Ctrl+S)" onClick={() => void save()}>
        保存
      </button>
      <button id="btn-changes" type="button" class="btn" onClick={() => void showChanges()}>
        变更
      </button>
      <button id="btn-my-edits" type="button" class="btn" title="更新过滤器时保留的修改" onClick={() => void showMyEdits()}>
        我的修改
      </button>
    </div>
  );
}
