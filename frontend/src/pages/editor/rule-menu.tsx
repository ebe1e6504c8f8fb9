// The "⋯" menu of a tier box: duplicate or delete the box's lead rule. It is
// drawn at the page's level, as boxes clip what overflows them.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { editor, type TierEntry } from './editor-state';
import { deleteRule, duplicateRule } from './edit-actions';

const MARGIN = 4;

export function RuleMenuButton({ entry }: { entry: TierEntry }) {
  return (
    <button
      type="button"
      class="rule-menu-btn"
      title="规则操作"
      tabIndex={-1}
      onClick={(e) => {
        e.stopPropagation();
        const open = editor.ruleMenu.value?.id === entry.id;
        const r = (e.currentTarget as HTMLElement).getBoundingClientRect();
        editor.ruleMenu.value = open ? null : { id: entry.id, x: r.right, y: r.bottom + 2 };
      }}
    >
      ⋯
    </button>
  );
}

export function RuleMenu() {
  const at = editor.ruleMenu.value;
  const entry = at ? editor.entries.value.find((e) => e.id === at.id) : undefined;
  return at && entry ? <OpenRuleMenu key={`${at.id}@${at.x},${at.y}`} entry={entry} x={at.x} y={at.y} /> : null;
}

function OpenRuleMenu({ entry, x, y }: { entry: TierEntry; x: number; y: number }) {
  const ref = useRef<HTMLDivElement>(null);
  const [pos, setPos] = useState({ x, y });
  // Right-aligned under its button, kept inside the window.
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const left = Math.max(MARGIN, Math.min(x - el.offsetWidth, window.innerWidth - el.offsetWidth - MARGIN));
    const top = y + el.offsetHeight + MARGIN > window.innerHeight ? Math.max(MARGIN, y - el.offsetHeight - 28) : y;
    setPos({ x: left, y: top });
  }, [x, y]);
  useEffect(() => {
    const close = (e: PointerEvent) => {
      const el = e.target as Element | null;
      if (!ref.current?.contains(el) && !el?.closest?.('.rule-menu-btn')) editor.ruleMenu.value = null;
    };
    document.addEventListener('pointerdown', close, true);
    return () => document.removeEventListener('pointerdown', close, true);
  }, []);

  const choose = (action: (entry: TierEntry) => Promise<void>) => () => {
    editor.ruleMenu.value = null;
    void action(entry);
  };

  return (
    <div id="rule-menu" class="rule-menu" ref={ref} role="menu" style={{ left: `${pos.x}px`, top: `${pos.y}px` }}>
      <button type="button" class="menu-row" onClick={choose(duplicateRule)}>
        复制规则
      </button>
      <button type="button" class="menu-row danger" onClick={choose(deleteRule)}>
        删除规则
      </button>
    </div>
  );
}
