// The lookup overlay: a rule finder over whichever page is on show. The player
// types a name, pastes item text, or gets the item copied in the game from the
// clipboard monitor, and sets a matching rule's state in one click.
import { useLayoutEffect, useRef } from 'preact/hooks';
import * as backend from '../generated/backend';
import type { EditorRule } from '../generated/types';
import { editorHooks } from '../pages/editor/editor-bus';
import { Icon } from '../ui/icon';
import { errorText } from '../util/dom';
import { fillFromOverlayItem, isOverlayResult } from './overlay-item';
import { clearStatus, overlay, setStatus, type Results } from './overlay-state';
import { onInputPaste, pasteFromClipboard } from './paste';
import { onReturnToGame } from './quick-action';
import { categoryText, ResultRow } from './result-row';
import { StatusLine } from './status-line';
import { cancelSearches, scheduleTypedSearch } from './typed-search';

/** Set while the overlay was opened by an item copied in the game, which put the window over the game. */
let openedFromGame = false;

export function isOverlayOpen(): boolean {
  return overlay.open.value;
}

function focusInput(): void {
  window.setTimeout(() => {
    const input = document.getElementById('overlay-input') as HTMLInputElement | null;
    input?.focus();
  }, 50);
}

/** Ctrl+K, Ctrl+Shift+K or /: opens empty, with the input focused. */
export function openOverlay(): void {
  cancelSearches();
  openedFromGame = false;
  overlay.query.value = '';
  overlay.results.value = { kind: 'none' };
  overlay.item.value = null;
  overlay.itemOther.value = '';
  clearStatus();
  overlay.open.value = true;
  focusInput();
}

/**
 * Escape or a click beside the box: closes, and gives the game its place
 * again. After a clipboard lookup the window was put over the game, so it is
 * minimised; a pin the page set for the lookup is dropped.
 */
export function closeOverlay(): void {
  hide();
  if (openedFromGame) {
    openedFromGame = false;
    overlay.pinned.value = false;
    backend.WindowMinimise().catch(() => {});
  } else if (overlay.pinned.value) {
    overlay.pinned.value = false;
    backend.SetAlwaysOnTop(false).catch(() => {});
  }
}

function hide(): void {
  cancelSearches();
  overlay.open.value = false;
}

onReturnToGame(() => {
  openedFromGame = true;
  closeOverlay();
});

/** Ctrl+Shift+K: reads the clipboard into the open overlay. */
export function pasteClipboardIntoOverlay(): void {
  if (overlay.open.value) void pasteFromClipboard();
}

/** "overlay-item": a clipboard lookup result from the backend. */
export function showOverlayItem(result: unknown): void {
  if (!isOverlayResult(result)) return;
  fillFromOverlayItem(result, () => {
    openedFromGame = true;
    overlay.open.value = true;
  });
}

async function togglePin(): Promise<void> {
  const on = !overlay.pinned.value;
  overlay.pinned.value = on;
  try {
    await backend.SetAlwaysOnTop(on);
    setStatus(on ? '窗口已置顶' : '已取消置顶', 'success');
  } catch (err) {
    overlay.pinned.value = !on;
    setStatus(`置顶设置失败: ${errorText(err)}`, 'error');
  }
}

/** A row's click: the rule in the editor, with its inspector open. */
function reveal(rule: EditorRule): void {
  openedFromGame = false;
  hide();
  void editorHooks.revealRule(categoryText(rule), rule.index);
}

function ItemCard() {
  const item = overlay.item.value;
  if (!item) return null;
  const other = overlay.itemOther.value;
  return (
    <div id="overlay-item" class="overlay-item">
      {item.name && <span class="overlay-item-name">{item.name}</span>}
      <span class="overlay-item-base">{item.baseType}</span>
      {other && <span class="overlay-item-other">{other}</span>}
      {item.itemClass && <span class="overlay-item-class">{item.itemClass}</span>}
      {item.rarity && <span class="overlay-item-rarity">{item.rarity}</span>}
    </div>
  );
}

type RowResults = Extract<Results, { kind: 'rows' }>;

/** The game's answer above the candidates, or why there is none; then their heading. */
function AppliedRule({ results }: { results: RowResults }) {
  const applied = results.applied;
  return (
    <>
      {applied?.matched && applied.rule ? (
        <ResultRow rule={applied.rule} source={results.source} best applied={applied} onReveal={reveal} />
      ) : (
        <div id="overlay-no-rule" class="overlay-message">
          {applied?.message || '没有规则匹配此物品：游戏将按默认样式显示'}
        </div>
      )}
      {results.rows.length > 0 && <div class="overlay-section">其他相关规则</div>}
    </>
  );
}

function ResultList() {
  const results = overlay.results.value;
  const list = useRef<HTMLDivElement>(null);
  // New results are read from the best one down.
  useLayoutEffect(() => {
    if (list.current) list.current.scrollTop = 0;
  }, [results]);
  return (
    <div id="overlay-results" class="overlay-results" ref={list}>
      {results.kind === 'message' && <div class={`overlay-message${results.error ? ' error' : ''}`}>{results.text}</div>}
      {results.kind === 'rows' && results.applied !== undefined && <AppliedRule results={results} />}
      {results.kind === 'rows' &&
        results.rows.map((rule, i) => (
          <ResultRow
            key={`${rule.index}`}
            rule={rule}
            source={results.source}
            best={i === 0 && results.source !== 'typed' && results.applied === undefined}
            confirmFirst={results.applied !== undefined}
            onReveal={reveal}
          />
        ))}
    </div>
  );
}

/** Where the overlay is drawn over whichever page is on show. */
export function Overlay() {
  const open = overlay.open.value;
  return (
    <div
      id="overlay"
      class="overlay-backdrop"
      hidden={!open}
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) closeOverlay();
      }}
    >
      <div class="overlay-box" role="dialog" aria-label="规则查找">
        <div class="overlay-toolbar">
          <button id="overlay-paste" type="button" class="btn btn-small overlay-tool" title="粘贴物品信息 (Ctrl+Shift+K)" onClick={() => void pasteFromClipboard()}>
            <Icon name="paste" size={14} /> 粘贴物品
          </button>
          <button
            id="overlay-pin"
            type="button"
            class={`btn btn-small overlay-tool${overlay.pinned.value ? ' active' : ''}`}
            title="窗口置顶"
            onClick={() => void togglePin()}
          >
            <Icon name="pin" size={14} /> 置顶
          </button>
        </div>
        <div class="overlay-search">
          <Icon name="search" size={18} />
          <input
            id="overlay-input"
            class="overlay-input"
            type="text"
            autocomplete="off"
            spellcheck={false}
            placeholder="搜索过滤器规则…（输入物品名称）"
            value={overlay.query.value}
            onInput={(e) => {
              overlay.query.value = e.currentTarget.value;
              scheduleTypedSearch();
            }}
            onPaste={onInputPaste}
          />
          <kbd class="overlay-hint">ESC</kbd>
        </div>
        <ItemCard />
        <ResultList />
        <StatusLine />
      </div>
    </div>
  );
}
