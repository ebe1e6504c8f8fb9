// One click on S, H or D: the rule's state is changed, the filter saved and
// exported to the game folder, and the player is told the game must reload it.
import * as backend from '../generated/backend';
import { RULE_STATE_LABELS, type EditorRule, type RuleState } from '../generated/types';
import { store } from '../store';
import { confirmDialog } from '../ui/dialog';
import { errorText } from '../util/dom';
import { ensureFilterLoaded, NO_FILTER } from './filter-access';
import { searchItem } from './item-lookup';
import { overlay, setStatus, type ResultSource } from './overlay-state';
import { runTypedSearch } from './typed-search';

/** The backend's refusal of a click on a row whose rule another edit moved. */
const RULE_CHANGED = '规则已变化，请刷新后重试';

/** After a clipboard row's action, the time before the window gives way to the game. */
export const RETURN_TO_GAME_MS = 1500;

/** Set by the overlay: closes it and hands the window back to the game. */
let returnToGame: () => void = () => {};

export function onReturnToGame(fn: () => void): void {
  returnToGame = fn;
}

/**
 * `confirmFirst`: the rule is a candidate the game does not apply to the
 * copied item, so the click, which saves and exports at once, is asked about.
 */
export async function quickAction(rule: EditorRule, state: RuleState, source: ResultSource, confirmFirst = false): Promise<void> {
  const name = RULE_STATE_LABELS[state];
  if (confirmFirst && !(await confirmDialog(`游戏不会对此物品使用这条规则。仍要将其${name}并立即保存、导出到游戏吗？`, '不是游戏使用的规则'))) return;
  setStatus(`正在${name}…`, 'working');
  try {
    if (!(await ensureFilterLoaded())) {
      setStatus(NO_FILTER, 'error');
      return;
    }
    await backend.QuickFilterAction([rule.index], state, [rule.id]);
  } catch (err) {
    const failure = `操作失败: ${errorText(err)}`;
    // The editor shifted the rules since these rows were read: read them
    // again, so that the next click addresses the rule where it now is.
    if (errorText(err).includes(RULE_CHANGED)) await searchAgain(source);
    setStatus(failure, 'error');
    return;
  }
  setStatus(`已${name}并导出到游戏，在游戏中重新加载过滤器后生效`, 'success');
  if (source !== 'clipboard') {
    await searchAgain(source);
  } else {
    markState(rule.index, state);
    if (store.overlayEnabled.value) window.setTimeout(returnToGame, RETURN_TO_GAME_MS);
  }
}

async function searchAgain(source: ResultSource): Promise<void> {
  if (source === 'typed') {
    await runTypedSearch();
    return;
  }
  const item = overlay.item.value;
  if (!item) return;
  await searchItem(item, overlay.itemText.value);
  // Rows of a copied item keep acting as such: a click hands the window back.
  const results = overlay.results.value;
  if (source === 'clipboard' && results.kind === 'rows') overlay.results.value = { ...results, source };
}

/** After a success a clipboard row is not searched again; its mark follows the change. */
function markState(index: number, state: RuleState): void {
  const results = overlay.results.value;
  if (results.kind !== 'rows') return;
  const applied = results.applied;
  const marked =
    applied?.matched && applied.index === index && applied.rule ? { ...applied, state, rule: { ...applied.rule, state } } : applied;
  overlay.results.value = { ...results, applied: marked, rows: results.rows.map((r) => (r.index === index ? { ...r, state } : r)) };
}
