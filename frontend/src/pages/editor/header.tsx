// The editor's header: the way back, the file name and the rule counts with
// the unsaved-changes mark.
import { navigate } from '../../router';
import { PageHeader } from '../../ui/page';
import { editor } from './editor-state';
import { NameCheckNote } from './name-check-note';

export function EditorHeader() {
  const stats = editor.stats.value;
  return (
    <PageHeader>
      <button id="editor-back" class="btn back-button" type="button" onClick={() => void navigate('main')}>
        ← 返回
      </button>
      <div class="editor-heading">
        <h1 id="editor-title" class="page-title">
          {stats?.fileName || '过滤器编辑器'}
        </h1>
        {stats && (
          <div id="editor-counts" class="editor-counts">
            显示 <b>{stats.show}</b> | 隐藏 <b>{stats.hide}</b> | 禁用 <b>{stats.disabled}</b> | 合计 <b>{stats.total}</b>
            {stats.dirty && <span class="unsaved"> [未保存]</span>}
          </div>
        )}
        <NameCheckNote />
      </div>
    </PageHeader>
  );
}
