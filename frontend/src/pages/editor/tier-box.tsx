// One tier box: tinted like the drop in the game, its header naming the tier
// and switching its state, its body the item chips.
import { Icon } from '../../ui/icon';
import { inspectorTarget, livePreview } from './editor-bus';
import { inspect, scrollToEntry } from './editor-actions';
import { editor, setExpanded, type TierEntry } from './editor-state';
import { badgesOf, hideBadge, sampleFontPx } from './badges';
import { RULE_STATE_LABELS, type RuleState } from '../../generated/types';
import { changeState, tierLabel } from './edit-actions';
import { ChipList } from './item-chip';
import { unknownKeys, unknownRules } from './name-check';
import { RuleMenuButton } from './rule-menu';

const DEFAULT_BG = 'rgba(0,0,0,0.7)';
const DEFAULT_BORDER = 'rgba(100,100,100,0.8)';
const DEFAULT_TEXT = 'rgba(200,200,200,1)';

const STATES: readonly [RuleState, string][] = [
  ['show', 'S'],
  ['hide', 'H'],
  ['disabled', 'D'],
];

/** The tier's name: its tags, else its first three items. */
export function tierName(entry: TierEntry): { main: string; secondary: string } {
  const { tierCn, tier } = entry;
  if (!tierCn && !tier) {
    const names = entry.items.slice(0, 3).map((i) => i.name);
    return { main: names.join(', ') + (entry.items.length > 3 ? '…' : ''), secondary: '' };
  }
  if (!tierCn || !tier || tierCn === tier) return { main: tierCn || tier, secondary: '' };
  return { main: tierCn, secondary: tier };
}

interface Props {
  readonly entry: TierEntry;
  readonly expanded: boolean;
  readonly match: string;
}

export function TierBox({ entry, expanded, match }: Props) {
  const live = livePreview.value?.ruleIndex === entry.ruleIndex ? livePreview.value : null;
  const target = inspectorTarget.value;
  const active = target !== null && entry.ruleIndices.includes(target.ruleIndex);
  // Which of the box's rules the inspector edits, when the box holds several
  // (a copy of a rule lands in its original's box).
  const inspectedAt = active && entry.ruleIndices.length > 1 ? entry.ruleIndices.indexOf(target.ruleIndex) : -1;
  const dropping = editor.dropTarget.value === entry.id;
  const bg = live?.bg || entry.previewBg || DEFAULT_BG;
  const border = live?.border || entry.previewBorder || DEFAULT_BORDER;
  const text = live?.text || entry.previewText || DEFAULT_TEXT;
  const { icon, beam } = badgesOf(entry.style);
  const hide = hideBadge(entry.hideTier);
  const name = tierName(entry);
  const wrongNames = entry.ruleIndices.some((i) => unknownRules.value.has(i));
  const classes = ['tier-box', `state-${entry.state}`, active && 'active', dropping && 'drop-target', wrongNames && 'has-unknown-name'].filter(Boolean).join(' ');

  const toggle = () => {
    setExpanded(entry.id, !expanded);
    if (!expanded) scrollToEntry(entry.id);
  };

  return (
    <div class={classes} data-id={entry.id} data-rule={entry.ruleIndex} style={{ '--tier-bg': bg, '--tier-border': border, '--tier-text': text }}>
      <div
        class="tier-header"
        tabIndex={0}
        onClick={() => inspect(entry)}
        onKeyDown={(e) => {
          if (e.target !== e.currentTarget) return;
          if (e.key === 'Enter') inspect(entry);
          else if (e.key === ' ' || e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
            e.preventDefault();
            if ((e.key === 'ArrowRight') !== expanded || e.key === ' ') toggle();
          }
        }}
      >
        <button
          type="button"
          class={expanded ? 'tier-toggle open' : 'tier-toggle'}
          tabIndex={-1}
          aria-label={expanded ? '收起' : '展开'}
          onClick={(e) => {
            e.stopPropagation();
            toggle();
          }}
        >
          ▶
        </button>
        <span class="tier-sample" style={{ fontSize: `${sampleFontPx(entry.style.fontSize)}px` }}>
          Ab
        </span>
        {icon && (
          <span class="badge badge-icon" style={{ color: icon.colour }} title={icon.title}>
            {icon.shape === 'Raindrop' ? <Icon name="drop" size={12} /> : icon.symbol}
          </span>
        )}
        {beam && <span class="badge badge-beam" style={{ background: beam.colour }} title={beam.title} />}
        <span class="tier-num">{tierLabel(entry.tierNum)}</span>
        <span class="tier-name">
          {entry.typeCn && <span class="tier-type">{entry.typeCn} / </span>}
          {name.main}
          {name.secondary && <span class="tier-secondary">{name.secondary}</span>}
        </span>
        <span class="tier-count">({entry.itemCount})</span>
        {wrongNames && (
          <span class="unknown-name-mark" title="此规则含有游戏数据中不存在的物品名，游戏会拒绝加载此过滤器">
            名称无效
          </span>
        )}
        {inspectedAt >= 0 && (
          <span class="tier-rule-pick" title="右侧检查器编辑的是本层级中的这一条规则">
            第 {inspectedAt + 1}/{entry.ruleIndices.length} 条
          </span>
        )}
        <span class={`state-tag state-tag-${entry.state}`}>{RULE_STATE_LABELS[entry.state as RuleState] ?? entry.state}</span>
        {hide && (
          <span class="hide-tier" title={hide.title}>
            {hide.text}
          </span>
        )}
        <span class="state-buttons">
          {STATES.map(([state, letter]) => (
            <button
              key={state}
              type="button"
              class={entry.state === state ? `state-btn state-btn-${state} current` : `state-btn state-btn-${state}`}
              title={RULE_STATE_LABELS[state]}
              tabIndex={-1}
              onClick={(e) => {
                e.stopPropagation();
                void changeState(entry, state);
              }}
            >
              {letter}
            </button>
          ))}
        </span>
        <RuleMenuButton entry={entry} />
      </div>
      {expanded && (
        <div class="tier-body">
          <ChipList entryId={entry.id} items={entry.items} match={match} unknown={unknownKeys.value} />
        </div>
      )}
    </div>
  );
}
