// The "⋯" menu of a tier box: duplicate or delete the box's lead rule.
import { useEffect } from 'preact/hooks';
import { editor, type TierEntry } from './editor-state';
import { deleteRule, duplicateRule } from './edit-actions';

export function RuleMenu({ entry }: { entry: TierEntry }) {
  const open = editor.ruleMenu.value === entry.id;
  useEffect(() => {
    if (!open) return;
    const close = (e: PointerEvent) => {
      if (!(e.target as Element | null)?.closest('.rule-menu-wrap')) editor.ruleMenu.value = null;
    };
    document.addEventListener('pointerdown', close, true);
    return () => document.removeEventListener('pointerdown', close, true);
  }, [open]);

  const choose = (action: (entry: TierEntry) => Promise<void>) => (e: MouseEvent) => {
    e.stopPropagation();
    editor.ruleMenu.value = null;
    void action(entry);
  };

  return (
    <span class="rule-menu-wrap" onClick={(e) => e.stopPropagation()}>
      <button
        type="button"
        class="rule-menu-btn"
        title="规则操作"
        tabIndex={-1}
        onClick={() => (editor.ruleMenu.value = open ? null : entry.id)}
      >
        ⋯
      </button>
      {open && (
        <div class="rule-menu">
          <button type="button" class="menu-row" onClick={choose(duplicateRule)}>
            复制规则
          </button>
          <button type="button" class="menu-row danger" onClick={choose(deleteRule)}>
            删除规则
          </button>
        </div>
      )}
    </span>
  );
}
