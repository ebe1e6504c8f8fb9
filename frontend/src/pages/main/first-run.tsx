// What a new work folder shows over its empty log: the one step to take
// first, what it does and how long it takes. Gone once anything was logged,
// a task runs, or the folder holds translated filters.
import { store } from '../../store';
import { onPrimaryCard } from './task-runner';

export function FirstRun() {
  const info = store.status.value;
  if (!info || info.outputCount > 0 || store.running.value || store.taskEnd.value || store.log.value.length > 0) return null;
  return (
    <div id="first-run" class="first-run">
      <strong class="first-run-title">第一步：点「一键生成」下载并汉化过滤器</strong>
      <ol class="first-run-steps">
        <li>爬取物品名的中英对照表（映射）</li>
        <li>下载官方过滤器（0-SOFT … 6-UBER-PLUS-STRICT）</li>
        <li>把过滤器里的物品名标注成中文，生成汉化过滤器</li>
      </ol>
      <span class="first-run-hint">通常需要几分钟，视网络速度而定；进度显示在上方，过程写在下方日志里。完成后点「导出到游戏」。</span>
      <div class="first-run-actions">
        <button id="first-run-start" class="btn btn-primary" type="button" onClick={onPrimaryCard}>
          一键生成
        </button>
      </div>
    </div>
  );
}
