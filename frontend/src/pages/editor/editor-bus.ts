// What the editor page shares with its rule inspector, its price panel and the
// lookup overlay. The editor page owns the selection and the refreshes; the
// others only set the target or call the hooks the editor page installs.
import { signal } from '@preact/signals';
import type { TierListTier } from '../../generated/types';

export interface InspectorTarget {
  /** Block index of the rule ("ruleIndex" of the entry). */
  readonly ruleIndex: number;
  /** The tier entry as last read; its style fills the controls on opening. */
  readonly entry: TierListTier;
  /** The selected category, or in search mode the entry's translated type. */
  readonly category: string;
  readonly searchMode: boolean;
  /** The tab shown on opening: a new rule opens on its conditions. */
  readonly tab: 'style' | 'conditions';
  /** Bumped on every opening, so opening the same rule again starts afresh. */
  readonly serial: number;
}

/** The rule the inspector edits; null while it is closed. */
export const inspectorTarget = signal<InspectorTarget | null>(null);

/**
 * Colours the inspector shows before the backend confirms them. The tier box
 * of `ruleIndex` draws these instead of its read colours while set.
 */
export interface LivePreview {
  readonly ruleIndex: number;
  readonly text: string;
  readonly bg: string;
  readonly border: string;
}
export const livePreview = signal<LivePreview | null>(null);

let serial = 0;

export function openInspector(target: Omit<InspectorTarget, 'serial'>): void {
  livePreview.value = null;
  inspectorTarget.value = { ...target, serial: ++serial };
}

export function closeInspector(): void {
  livePreview.value = null;
  inspectorTarget.value = null;
}

export function inspectorHasRule(): boolean {
  return inspectorTarget.value !== null;
}

/** Refreshes the editor page installs when its module loads; until then they do nothing. */
export interface EditorHooks {
  /** EditorGetStats into the header. */
  refreshHeader(): Promise<void>;
  /** Header, tree and middle pane, keeping the scroll position and the expanded entries. */
  refreshAll(): Promise<void>;
  /**
   * Opens the editor when it is hidden (as its card does), selects `category`,
   * expands the entry holding `ruleIndex` and opens the inspector on it.
   */
  revealRule(category: string, ruleIndex: number): Promise<void>;
  /**
   * After a change of the translation language, which renamed the loaded
   * filter in the backend: the tree, the tier list and the inspector read
   * their names again, on the category the player had open.
   */
  relabel(): Promise<void>;
}

export const editorHooks: EditorHooks = {
  refreshHeader: async () => {},
  refreshAll: async () => {},
  revealRule: async () => {},
  relabel: async () => {},
};

export function installEditorHooks(hooks: EditorHooks): void {
  Object.assign(editorHooks, hooks);
}
