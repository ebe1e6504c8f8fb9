// The main page: header, progress bar, the two workspace cards and the log.
import { openEditorPage } from '../editor/editor-page';
import type { PageHooks } from '../../router';
import { store } from '../../store';
import { Icon, type IconName } from '../../ui/icon';
import { LogPanel } from '../../ui/log-panel';
import { Page } from '../../ui/page';
import { ProgressBar } from '../../ui/progress';
import { MainHeader } from './main-header';
import { FirstRun } from './first-run';
import { NextStep } from './next-step';
import { refreshStatus } from './status-refresh';
import { onPrimaryCard } from './task-runner';

/** The other pages may have changed the workspace, so its counts are read again on every return. */
export const mainPage: PageHooks = { enter: refreshStatus };

interface CardFace {
  icon: IconName;
  title: string;
  desc: string;
}

const RUN: CardFace = { icon: 'run', title: '一键生成', desc: '自动下载 → 翻译 → 生成汉化过滤器' };
const STOP: CardFace = { icon: 'stop', title: '停止运行', desc: '点击取消当前任务' };
const EDITOR: CardFace = { icon: 'edit', title: '打开编辑器', desc: '可视化三栏工作台，编辑过滤器规则与样式' };

function CardContent({ face }: { face: CardFace }) {
  return (
    <>
      <span class="card-icon">
        <Icon name={face.icon} size={22} />
      </span>
      <span class="card-text">
        <span class="card-title">{face.title}</span>
        <span class="card-desc">{face.desc}</span>
      </span>
    </>
  );
}

/** Runs all three steps; while a task runs it is the cancel button. */
function RunCard() {
  const running = store.running.value;
  return (
    <button id="card-run" class={running ? 'card card-primary running' : 'card card-primary'} type="button" onClick={onPrimaryCard}>
      <CardContent face={running ? STOP : RUN} />
    </button>
  );
}

export function MainPage() {
  return (
    <Page name="main">
      <MainHeader />
      <ProgressBar />
      <div class="workspace-cards">
        <RunCard />
        <button id="card-editor" class="card" type="button" onClick={() => void openEditorPage()}>
          <CardContent face={EDITOR} />
        </button>
      </div>
      <FirstRun />
      <NextStep />
      <LogPanel />
    </Page>
  );
}
