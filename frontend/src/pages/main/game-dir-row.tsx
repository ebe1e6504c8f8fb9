// The settings drawer's game folder: where export writes the filters, shown
// as set, and the button that chooses another.
import { useEffect, useState } from 'preact/hooks';
import * as backend from '../../generated/backend';
import { store } from '../../store';
import { Icon } from '../../ui/icon';
import { appendLog } from '../../ui/log-panel';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';

export function GameDirRow() {
  const [dir, setDir] = useState<string | null>(null);
  const open = store.drawerOpen.value;
  // Read again on every opening: a game switch or an export may have set it.
  useEffect(() => {
    if (!open) return;
    backend.GetGameDir().then(setDir, () => setDir(null));
  }, [open]);

  const choose = async () => {
    try {
      const chosen = await backend.SetGameDir();
      if (!chosen) return; // the picker was closed
      setDir(chosen);
      toast('游戏目录已设置', 'success');
    } catch (err) {
      appendLog(`错误: ${errorText(err)}`);
      toast(`设置游戏目录失败: ${errorText(err)}`, 'error');
    }
  };

  return (
    <>
      <h3 class="drawer-section">游戏目录</h3>
      <div id="game-dir" class="drawer-path" title={dir ?? ''}>
        {dir ? dir : '未设置（导出时会询问）'}
      </div>
      <button class="drawer-button" type="button" data-action="gamedir" disabled={store.running.value} onClick={() => void choose()}>
        <span class="btn-icon">
          <Icon name="folder" />
        </span>
        设置游戏目录
      </button>
    </>
  );
}
