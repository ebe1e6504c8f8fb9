// One matching rule: its look as the game draws it, its tier and category,
// and the three one-click states with the current one marked.
import { RULE_STATE_LABELS, type EditorRule, type ItemLabelLook, type ItemMatchResult, type RuleState } from '../generated/types';
import type { ResultSource } from './overlay-state';
import { quickAction } from './quick-action';

const STATES: { state: RuleState; letter: string }[] = [
  { state: 'show', letter: 'S' },
  { state: 'hide', letter: 'H' },
  { state: 'disabled', letter: 'D' },
];

export function ruleName(rule: EditorRule): string {
  return rule.tierCn || rule.tier || `规则 #${rule.index}`;
}

export function categoryText(rule: EditorRule): string {
  return rule.typeCn || rule.typePath;
}

interface Props {
  rule: EditorRule;
  source: ResultSource;
  best: boolean;
  onReveal(rule: EditorRule): void;
  /** The game's answer for the copied item: drawn in its final look and marked. */
  applied?: ItemMatchResult;
  /** A candidate beside the game's answer: S/H/D ask before saving. */
  confirmFirst?: boolean;
}

/** The label as the game draws it: font sizes 18–45 (default 32) scaled to the row. */
function labelStyle(look: ItemLabelLook) {
  const size = look.fontSize ?? 32;
  return {
    color: look.text || undefined,
    background: look.background || undefined,
    borderColor: look.border || undefined,
    fontSize: `${Math.round(11 + Math.min(45, Math.max(1, size)) * 0.25)}px`,
  };
}

export function ResultRow({ rule, source, best, onReveal, applied, confirmFirst = false }: Props) {
  const swatch = applied
    ? labelStyle(applied.look)
    : {
        color: rule.previewText || undefined,
        background: rule.previewBg || undefined,
        borderColor: rule.previewBorder || undefined,
      };
  return (
    <div
      class={`overlay-row${best ? ' best' : ''}${applied ? ' applied' : ''}`}
      data-index={rule.index}
      data-state={rule.state}
      onClick={() => onReveal(rule)}
    >
      <span class={`overlay-dot state-${rule.state}`} title={RULE_STATE_LABELS[rule.state as RuleState] ?? rule.state} />
      <div class="overlay-row-text">
        <div class="overlay-row-name">
          <span class="overlay-swatch" style={swatch}>
            {ruleName(rule)}
          </span>
          {rule.tierNum !== null && !ruleName(rule).includes(`T${rule.tierNum}`) && <span class="overlay-tier">T{rule.tierNum}</span>}
          <span class={`overlay-state-label state-${rule.state}`}>{RULE_STATE_LABELS[rule.state as RuleState] ?? rule.state}</span>
          {applied && <span class="overlay-applied-mark">游戏将使用此规则</span>}
          {applied && !applied.shown && <span class="overlay-applied-hidden">（隐藏）</span>}
        </div>
        {applied && applied.unknown.length > 0 && (
          <div class="overlay-row-assumed" title="复制的物品文本无法回答这些条件，按成立处理">
            假定成立: {applied.unknown.join(', ')}
          </div>
        )}
        <div class="overlay-row-path">
          {categoryText(rule)} / 规则 #{rule.index}
        </div>
      </div>
      <div class="overlay-row-actions">
        {STATES.map(({ state, letter }) => (
          <button
            key={state}
            type="button"
            class={`overlay-state-btn state-${state}${rule.state === state ? ' current' : ''}`}
            title={RULE_STATE_LABELS[state]}
            data-state={state}
            onClick={(e) => {
              e.stopPropagation();
              void quickAction(rule, state, source, confirmFirst);
            }}
          >
            {letter}
          </button>
        ))}
      </div>
    </div>
  );
}
