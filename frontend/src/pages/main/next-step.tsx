// What the player does after a task ended: after a successful run, put the
// filters into the game; after a failure, what went wrong and where to look.
import { store } from '../../store';
import { exportToGame, openOutputDir } from './settings-drawer';

// Tasks whose success leaves translated filters in the output folder.
const PRODUCES_FILTERS = new Set(['all', 'translate']);

function dismiss(): void {
  store.taskEnd.value = null;
}

export function NextStep() {
  const end = store.taskEnd.value;
  if (!end || store.running.value) return null;
  if (end.outcome === 'success' && PRODUCES_FILTERS.has(end.name)) {
    return (
      <div id="next-step" class="next-step" data-outcome="success">
        <div class="next-step-text">
          <strong>汉化过滤器已生成</strong>
          <span class="next-step-hint">导出后，在游戏的 选项 → 游戏 → 物品过滤器 中选择它；数字越大越严格，显示的物品越少，不确定时选 <span class="nowrap">3-STRICT</span>。</span>
        </div>
        <div class="next-step-actions">
          <button id="next-export" class="btn btn-primary" type="button" onClick={() => void exportToGame()}>
            导出到游戏
          </button>
          <button id="next-open-output" class="btn" type="button" onClick={() => void openOutputDir()}>
            打开输出目录
          </button>
        </div>
      </div>
    );
  }
  if (end.outcome === 'failed') {
    return (
      <div id="next-step" class="next-step failed" data-outcome="failed">
        <div class="next-step-text">
          <strong>操作失败</strong>
          <span class="next-step-hint">{end.error || '详见下方日志'}</span>
        </div>
        <div class="next-step-actions">
          <button class="btn" type="button" onClick={dismiss}>
            知道了
          </button>
        </div>
      </div>
    );
  }
  return null;
}
