// The inspector's top bar: the way back, which rule it edits, its state and
// the delete button.
import { confirmDialog } from '../../../ui/dialog';
import { closeInspector, type InspectorTarget } from '../editor-bus';
import { shownCategory } from '../category-names';
import { editor } from '../editor-state';
import { RULE_STATE_LABELS, RULE_STATES, type RuleState } from '../../../generated/types';
import { changeState, deleteRule, inspector } from './inspector-state';

/** "category / T3 / 中文 (English)", or "规则 #index" when all are empty. */
export function inspectorLabel(t: Pick<InspectorTarget, 'category' | 'ruleIndex' | 'entry'>): string {
  const { tierNum, tierCn, tier } = t.entry;
  const tierLabel = tierCn && tier && tierCn !== tier ? `${tierCn} (${tier})` : tierCn || tier;
  const parts = [shownCategory(t.category), tierNum != null ? `T${tierNum}` : '', tierLabel].filter((p) => p);
  return parts.length ? parts.join(' / ') : `规则 #${t.ruleIndex}`;
}

const LETTER: Record<RuleState, string> = { show: 'S', hide: 'H', disabled: 'D' };

async function askDelete(): Promise<void> {
  if (await confirmDialog('确认彻底删除此规则？此操作可通过撤销恢复。')) await deleteRule();
}

export function InspectorHeader({ target }: { target: InspectorTarget }) {
  // The tier list as last read knows the state best: the box's own S/H/D
  // buttons and keys change it without the inspector.
  const listed = editor.entries.value.find((e) => e.ruleIndex === target.ruleIndex);
  const state = listed?.state ?? inspector.state.value;
  const label = inspectorLabel(target);
  return (
    <div class="insp-header">
      <button id="insp-close" type="button" class="icon-button insp-back" title="关闭" aria-label="关闭" onClick={closeInspector}>
        ←
      </button>
      <div id="insp-label" class="insp-label" title={label}>
        {label}
      </div>
      <div class="insp-states" role="group" aria-label="规则状态">
        {RULE_STATES.map((s) => (
          <button
            key={s}
            type="button"
            class={`insp-state insp-state-${s}${state === s ? ' active' : ''}`}
            data-state={s}
            title={RULE_STATE_LABELS[s]}
            aria-pressed={state === s}
            onClick={() => void changeState(s)}
          >
            {LETTER[s]}
          </button>
        ))}
      </div>
      <button id="insp-delete" type="button" class="insp-delete" title="删除规则" aria-label="删除规则" onClick={() => void askDelete()}>
        ✕
      </button>
    </div>
  );
}
