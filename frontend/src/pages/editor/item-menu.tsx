// The context menu of an item chip: extract it, move it to another tier of
// its type, or remove it from its tier.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import * as backend from '../../generated/backend';
import type { EditorRule } from '../../generated/types';
import { editor, type MenuAt } from './editor-state';
import { RULE_STATE_LABELS, type RuleState } from '../../generated/types';
import { extractItem, moveItem, removeItem, tierLabel } from './edit-actions';

/** Keeps this far inside the window. */
const MARGIN = 4;

/** Closes the item menu and the rule menu. */
export function hideItemMenu(): void {
  editor.menu.value = null;
  editor.ruleMenu.value = null;
}

export function isItemMenuOpen(): boolean {
  return editor.menu.value !== null || editor.ruleMenu.value !== null;
}

type Targets = { kind: 'loading' } | { kind: 'failed' } | { kind: 'ready'; rules: EditorRule[] };

export function ItemMenu() {
  const menu = editor.menu.value;
  return menu ? <OpenMenu key={`${menu.name}@${menu.ruleIndex}@${menu.x},${menu.y}`} menu={menu} /> : null;
}

function OpenMenu({ menu }: { menu: MenuAt }) {
  const ref = useRef<HTMLDivElement>(null);
  const [pos, setPos] = useState({ x: menu.x, y: menu.y });
  const [targets, setTargets] = useState<Targets>({ kind: 'loading' });

  useEffect(() => {
    let live = true;
    backend.EditorGetMoveTargets(menu.ruleIndex).then(
      (rules) => live && setTargets({ kind: 'ready', rules: rules ?? [] }),
      () => live && setTargets({ kind: 'failed' }),
    );
    return () => {
      live = false;
    };
  }, [menu]);

  // Moved left or up when it would leave the window; measured again when its rows arrive.
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const x = Math.max(MARGIN, Math.min(menu.x, window.innerWidth - el.offsetWidth - MARGIN));
    const y = Math.max(MARGIN, Math.min(menu.y, window.innerHeight - el.offsetHeight - MARGIN));
    if (x !== pos.x || y !== pos.y) setPos({ x, y });
  }, [targets, menu]);

  useEffect(() => {
    const close = (e: PointerEvent) => {
      if (!ref.current?.contains(e.target as Node)) hideItemMenu();
    };
    document.addEventListener('pointerdown', close, true);
    return () => document.removeEventListener('pointerdown', close, true);
  }, []);

  const item = { name: menu.name, ruleIndex: menu.ruleIndex, ruleId: menu.ruleId };
  const choose = (action: () => Promise<unknown>) => () => {
    hideItemMenu();
    void action();
  };

  return (
    <div id="item-menu" class="item-menu" ref={ref} style={{ left: `${pos.x}px`, top: `${pos.y}px` }} role="menu">
      <div class="menu-title">{menu.name}</div>
      <button type="button" class="menu-row" onClick={choose(() => extractItem(item))}>
        单独编辑 (提取为新规则)
      </button>
      <div class="menu-label">移动到：</div>
      <div class="menu-targets">
        {targets.kind === 'loading' && <div class="menu-note">加载中...</div>}
        {targets.kind === 'failed' && <div class="menu-note error">加载失败</div>}
        {targets.kind === 'ready' && targets.rules.length === 0 && <div class="menu-note">无可移动目标</div>}
        {targets.kind === 'ready' &&
          targets.rules.map((rule) => (
            <button key={rule.index} type="button" class="menu-row menu-target" data-index={rule.index} onClick={choose(() => moveItem(item, rule))}>
              <span class="target-tier">{tierLabel(rule.tierNum)}</span>
              <span class="target-name">{rule.tierCn ? `${rule.typeCn}/${rule.tierCn}` : rule.typeCn}</span>
              <span class={`target-state state-tag-${rule.state}`}>{RULE_STATE_LABELS[rule.state as RuleState] ?? rule.state}</span>
            </button>
          ))}
      </div>
      <button type="button" class="menu-row danger" onClick={choose(() => removeItem(item))}>
        从此层级移除
      </button>
    </div>
  );
}
