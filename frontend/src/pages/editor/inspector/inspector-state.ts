// What the open inspector holds and the calls its controls make. Every edit
// but the colour and font-size patches ends in `reread`, which takes the
// rule's style from the backend again; the patches show their value at once
// and only refresh the header.
import { batch, signal } from '@preact/signals';
import * as api from '../../../generated/backend';
import type { RuleState, RuleStyle } from '../../../generated/types';
import { toast } from '../../../ui/toast';
import { errorText } from '../../../util/dom';
import { closeInspector, editorHooks, inspectorTarget, livePreview, type InspectorTarget } from '../editor-bus';
import { editFailed } from '../rule-changed';
import { cssRgba } from './palette';

export type InspectorTab = 'style' | 'effects' | 'conditions' | 'source';
export type ColourKind = 'text' | 'bg' | 'border';
export type Rgba = readonly [number, number, number, number];
export type Colours = Readonly<Record<ColourKind, Rgba>>;

const PATCH_DELAY_MS = 300;
const DEFAULT_COLOURS: Colours = { text: [200, 200, 200, 255], bg: [0, 0, 0, 180], border: [100, 100, 100, 200] };
const DEFAULT_FONT = 32;

export const inspector = {
  /** The rule's style as last read (the entry's on opening); null: no style to show. */
  style: signal<RuleStyle | null>(null),
  /** Bumped by every fill from a style, so rows that keep typed values start afresh. */
  styleVersion: signal(0),
  colours: signal<Colours>(DEFAULT_COLOURS),
  fontSize: signal(DEFAULT_FONT),
  sound: signal(0),
  volume: signal(300),
  state: signal<string>(''),
  tab: signal<InspectorTab>('style'),
  /** The opening the controls were last filled for. */
  opened: signal<InspectorTarget | null>(null),
};

/** The opening the pending work belongs to; answers for an older one are dropped. */
let opened: InspectorTarget | null = null;
/** The style at opening: a failed colour update goes back to its colours. */
let snapshot: Colours = DEFAULT_COLOURS;
let colourTimer: number | undefined;
let fontTimer: number | undefined;
/** A colour reached the backend since opening, so a rollback has to send the snapshot back. */
let coloursSent = false;
/** A patch changed the rule after the last re-read; the tier list still shows what it read before. */
let listStale = false;

export function currentTarget(): InspectorTarget | null {
  return opened;
}

function coloursOf(style: RuleStyle | null): Colours {
  if (!style) return DEFAULT_COLOURS;
  const rgba = (c: number[] | null | undefined, fallback: Rgba): Rgba =>
    c && c.length >= 3 ? [c[0], c[1], c[2], c[3] ?? 255] : fallback;
  return {
    text: rgba(style.textColor, DEFAULT_COLOURS.text),
    bg: rgba(style.bgColor, DEFAULT_COLOURS.bg),
    border: rgba(style.borderColor, DEFAULT_COLOURS.border),
  };
}

function fill(style: RuleStyle | null): void {
  batch(() => {
    inspector.style.value = style;
    inspector.styleVersion.value++;
    inspector.colours.value = coloursOf(style);
    // As the rule has it (the preview caps it at 45); 0 means the game's default.
    inspector.fontSize.value = style?.fontSize || DEFAULT_FONT;
    inspector.sound.value = style?.alertSound ?? 0;
    inspector.volume.value = style?.alertVolume ?? 300;
  });
}

/** Points the inspector at a new opening (or none), filling the controls from its entry. */
export function openTarget(target: InspectorTarget | null): void {
  // A change still waiting for its delay was shown as made, so it is sent now
  // rather than lost with the opening it belongs to.
  const previous = opened;
  if (previous && colourTimer !== undefined) void sendColours(previous, inspector.colours.value);
  if (previous && fontTimer !== undefined) void sendFontSize(previous, inspector.fontSize.value);
  window.clearTimeout(colourTimer);
  window.clearTimeout(fontTimer);
  colourTimer = fontTimer = undefined;
  if (listStale) {
    // The tier box drew the patched colours from the live preview, which the
    // bus has just dropped; read the list again so it draws them itself.
    listStale = false;
    void editorHooks.refreshAll();
  }
  opened = target;
  coloursSent = false;
  if (!target) {
    inspector.opened.value = null;
    return;
  }
  const style = target.entry.style ?? null;
  snapshot = coloursOf(style);
  batch(() => {
    inspector.opened.value = target;
    fill(style);
    inspector.state.value = target.entry.state;
    inspector.tab.value = target.tab;
  });
}

/** Style view of the rule from the backend into every control, then the page around it. */
export async function reread(): Promise<void> {
  const target = opened;
  if (!target) return;
  try {
    const style = await api.EditorGetRuleStyle(target.ruleIndex);
    if (opened !== target) return;
    fill(style);
    listStale = false;
    if (livePreview.value?.ruleIndex === target.ruleIndex) livePreview.value = null;
  } catch (err) {
    toast('读取规则失败: ' + errorText(err), 'error');
  }
  await editorHooks.refreshAll();
}

/**
 * Runs one edit of the open rule, given its index and ID as read, then
 * `done` and the re-read; a failure toasts `failure` and the reason.
 */
async function edit(
  failure: string,
  call: (index: number, id: string) => Promise<unknown>,
  done?: () => void,
): Promise<boolean> {
  const target = opened;
  if (!target) return false;
  try {
    await call(target.ruleIndex, target.entry.id);
  } catch (err) {
    await editFailed(failure, err);
    return false;
  }
  done?.();
  await reread();
  return true;
}

export async function changeState(state: RuleState): Promise<void> {
  const target = opened;
  if (!target) return;
  try {
    await api.EditorChangeState([target.ruleIndex], state, [target.entry.id]);
  } catch (err) {
    await editFailed('状态更新失败: ', err);
    return;
  }
  if (opened === target) inspector.state.value = state;
  await reread();
  toast('已设置为: ' + state, 'success');
}

export async function deleteRule(): Promise<void> {
  const target = opened;
  if (!target) return;
  try {
    await api.EditorDeleteRule(target.ruleIndex, target.entry.id);
  } catch (err) {
    await editFailed('删除规则失败: ', err);
    return;
  }
  toast('规则已删除', 'success');
  listStale = false;
  if (inspectorTarget.value?.serial === target.serial) closeInspector();
  await editorHooks.refreshAll();
}

// ---- colours and font size: shown at once, sent once after the last change

function showColours(ruleIndex: number, c: Colours): void {
  livePreview.value = { ruleIndex, text: cssRgba(c.text), bg: cssRgba(c.bg), border: cssRgba(c.border) };
}

export function setColour(kind: ColourKind, value: Rgba): void {
  const target = opened;
  if (!target) return;
  const colours = { ...inspector.colours.value, [kind]: value };
  inspector.colours.value = colours;
  showColours(target.ruleIndex, colours);
  window.clearTimeout(colourTimer);
  colourTimer = undefined;
  if (!target.entry.id) return;
  colourTimer = window.setTimeout(() => {
    colourTimer = undefined;
    void sendColours(target, inspector.colours.value);
  }, PATCH_DELAY_MS);
}

function colourPatch(c: Colours): string {
  return JSON.stringify({ textColor: [...c.text], bgColor: [...c.bg], borderColor: [...c.border] });
}

async function sendColours(target: InspectorTarget, colours: Colours): Promise<void> {
  try {
    await api.EditorUpdateRulePatch(target.entry.id, colourPatch(colours));
  } catch (err) {
    toast('颜色同步失败: ' + errorText(err), 'error');
    if (opened === target) await rollBackColours(target);
    return;
  }
  coloursSent = true;
  await patched(target);
}

/**
 * Puts the colours of the opening back into the controls and the tier box.
 * When earlier changes of this opening reached the backend, the snapshot is
 * sent too, so the rule holds what the controls show.
 */
async function rollBackColours(target: InspectorTarget): Promise<void> {
  window.clearTimeout(colourTimer);
  colourTimer = undefined;
  inspector.colours.value = snapshot;
  showColours(target.ruleIndex, snapshot);
  if (!coloursSent) return;
  try {
    await api.EditorUpdateRulePatch(target.entry.id, colourPatch(snapshot));
    coloursSent = false;
    await editorHooks.refreshHeader();
  } catch {
    // Already reported by the failure that led here.
  }
}

export function setFontSize(size: number): void {
  const target = opened;
  if (!target || !Number.isFinite(size) || size < 18 || size > 45) return;
  inspector.fontSize.value = size;
  window.clearTimeout(fontTimer);
  fontTimer = undefined;
  if (!target.entry.id) return;
  fontTimer = window.setTimeout(() => {
    fontTimer = undefined;
    void sendFontSize(target, size);
  }, PATCH_DELAY_MS);
}

async function sendFontSize(target: InspectorTarget, size: number): Promise<void> {
  try {
    await api.EditorUpdateRulePatch(target.entry.id, JSON.stringify({ fontSize: size }));
  } catch (err) {
    toast('字号同步失败: ' + errorText(err), 'error');
    return;
  }
  await patched(target);
}

/** After a patch: the header; the tier list too once the inspector left that rule. */
async function patched(target: InspectorTarget): Promise<void> {
  if (opened === target) {
    listStale = true;
    await editorHooks.refreshHeader();
  } else {
    await editorHooks.refreshAll();
  }
}

// ---- effects

export function updateSound(sound: number, volume: number): Promise<boolean> {
  return edit('音效更新失败: ', (i, id) => api.EditorUpdateSound(i, sound, volume, id));
}

export function updateCustomSound(file: string): Promise<boolean> {
  const failure = file === '' ? '清除自定义音效失败: ' : '自定义音效更新失败: ';
  return edit(failure, (i, id) => api.EditorUpdateCustomSound(i, file, id));
}

export function updateEffect(colour: string, temp: boolean): Promise<boolean> {
  return edit('光效更新失败: ', (i, id) => api.EditorUpdateEffect(i, colour, temp, id));
}

export function updateIcon(shape: string, colour: string, size: number): Promise<boolean> {
  return edit('图标更新失败: ', (i, id) =>
    shape === '' ? api.EditorUpdateMinimapIcon(i, -1, '', '', id) : api.EditorUpdateMinimapIcon(i, size, colour, shape, id),
  );
}

// ---- conditions and source

export function setCondition(key: string, op: string, values: string[], failure: string): Promise<boolean> {
  return edit(failure, (i, id) => api.EditorUpdateRuleCondition(i, key, op, values, id));
}

export { edit as editRule };
