// One matching rule: its look as the game draws it, its tier and category,
// and the three one-click states with the current one marked.
import { RULE_STATE_LABELS, type EditorRule, type RuleState } from '../generated/types';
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
}

export function ResultRow({ rule, source, best, onReveal }: Props) {
  const swatch = {
    color: rule.previewText || undefined,
    background: rule.previewBg || undefined,
    borderColor: rule.previewBorder || undefined,
  };
  return (
    <div
      class={`overlay-row${best ? ' best' : ''}`}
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
        </div>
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
              void quickAction(rule, state, source);
            }}
          >
            {letter}
          </button>
        ))}
      </div>
    </div>
  );
}
