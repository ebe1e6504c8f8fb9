// The page's state, as signals. A view that reads a signal while it renders is
// rendered again when that signal changes, so actions only set values here and
// never touch the page's elements. It lives only in script variables, so a
// reload starts afresh.
import { signal } from '@preact/signals';
import type { ComponentChildren } from 'preact';
import type { StatusInfo } from './generated/types';

export type PageName = 'main' | 'editor' | 'mapping';

/** The colour class of a log line. */
export type LogTone = 'error' | 'success' | 'step' | 'plain';

/** One line of the run log; `seq` keys its row, so rows are never rebuilt. */
export interface LogLine {
  readonly seq: number;
  readonly text: string;
  readonly tone: LogTone;
}

export type ToastKind = 'info' | 'success' | 'warn' | 'error';

export interface Toast {
  readonly id: number;
  readonly message: string;
  readonly kind: ToastKind;
  /** Set for the fade-out before the toast is removed. */
  readonly leaving: boolean;
}

export interface Progress {
  /** Whether the bar is shown: from a task's start until shortly after it ends (a failure stays). */
  readonly active: boolean;
  readonly percent: number;
  /** What the bar says: "步骤 2/3 · 下载 4/7"; empty before the first count. */
  readonly label: string;
  /** How the task ended: the bar turns green, red or grey. */
  readonly state: 'running' | 'success' | 'failed' | 'cancelled';
}

/** What the main page offers after a task ended. */
export interface TaskEnd {
  readonly outcome: 'success' | 'failed' | 'cancelled';
  /** The task's name, as "done" carries it ("all", "download", …). */
  readonly name: string;
  readonly error: string;
}

export interface DialogChoice {
  readonly label: string;
  readonly primary: boolean;
  readonly choose: () => void;
}

/** The question the modal dialog shows; its body is text (line breaks kept) or a form. */
export interface DialogRequest {
  readonly title: string;
  readonly body: ComponentChildren;
  readonly choices: readonly DialogChoice[];
}

export const store = {
  /** Set while a task that this page started runs; cleared on "done" or a refused start. */
  running: signal(false),
  /** Last answer of GetGameVersion; the editor and inspector choose tables by it. */
  gameVersion: signal('POE1'),
  /** Set while a version switch is under way so that a status refresh leaves the selector alone. */
  versionSwitching: signal(false),
  /** Mirrors GetOverlayEnabled: whether clipboard lookup is on. */
  overlayEnabled: signal(false),
  /** The translation language the backend last confirmed. */
  language: signal('cn'),
  /** Last answer of GetStatus; null when it failed, which empties the status bar. */
  status: signal<StatusInfo | null>(null),
  log: signal<readonly LogLine[]>([]),
  progress: signal<Progress>({ active: false, percent: 0, label: '', state: 'running' }),
  /** How the last task this page saw ended; null while one runs or before any. */
  taskEnd: signal<TaskEnd | null>(null),
  toasts: signal<readonly Toast[]>([]),
  /** The page on show; only the router sets it. */
  page: signal<PageName>('main'),
  drawerOpen: signal(false),
  /** The dialog on show, or null. */
  dialog: signal<DialogRequest | null>(null),
};
