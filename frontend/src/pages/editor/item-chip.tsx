// The item chips of a tier box: click edits the item, right-click opens its
// menu, a pointer drag or Alt+↑/↓ ([ and ]) moves it to another tier. A box
// listens for its chips (large tiers hold hundreds), and each chip carries
// its name and rule in data attributes.
import { memo } from 'preact/compat';
import { useMemo } from 'preact/hooks';
import { store } from '../../store';
import type { TierListItem } from '../../generated/types';
import { dragJustEnded, startDrag } from './drag';
import { editor, type ItemRef } from './editor-state';
import { editItem } from './edit-actions';
import { moveByKey } from './keyboard-move';
import { chipMatches } from './search';
import { unknownKey } from './name-check';

interface ChipListProps {
  readonly entryId: string;
  readonly items: readonly TierListItem[];
  /** Lower-cased search text; matching chips are highlighted. */
  readonly match: string;
  /** "ruleIndex|name" of the values the game's data lacks (see name-check.ts). */
  readonly unknown: ReadonlySet<string>;
}

function chipOf(e: Event): { el: HTMLElement; item: ItemRef } | null {
  const el = (e.target as Element | null)?.closest<HTMLElement>('.item-chip');
  if (!el) return null;
  return { el, item: { name: el.dataset.name ?? '', ruleIndex: Number(el.dataset.rule), ruleId: el.dataset.ruleId ?? '' } };
}

// Pinyin order for Simplified names, stroke order for Traditional ones, as
// the players of each script look names up.
const COLLATORS: Record<string, Intl.Collator> = {
  cn: new Intl.Collator('zh-Hans-CN', { numeric: true }),
  tw: new Intl.Collator('zh-Hant-TW', { numeric: true }),
};

/** The chips in the order of the names they show (the filter lists them by their English names). */
export function shownOrder(items: readonly TierListItem[], language: string): TierListItem[] {
  const collator = COLLATORS[language] ?? COLLATORS.cn!;
  return [...items].sort((a, b) => collator.compare(a.name, b.name));
}

/** Memoised on the read items: a drag's highlight redraws boxes, never their chips. */
export const ChipList = memo(function ChipList({ entryId, items: read, match, unknown }: ChipListProps) {
  const language = store.language.value;
  const items = useMemo(() => shownOrder(read, language), [read, language]);
  if (items.length === 0) return <div class="tier-empty">无物品</div>;
  return (
    <div
      class="chip-list"
      onPointerDown={(e) => {
        const chip = chipOf(e);
        if (chip) startDrag(e, chip.item);
      }}
      onClick={(e) => {
        const chip = chipOf(e);
        // Only a real mouse click edits; a click that ends a drag does not.
        if (!chip || !e.isTrusted || dragJustEnded()) return;
        void editItem(chip.item);
      }}
      onContextMenu={(e) => {
        const chip = chipOf(e);
        if (!chip) return;
        e.preventDefault();
        editor.menu.value = { ...chip.item, x: e.clientX, y: e.clientY };
      }}
      onKeyDown={(e) => {
        const chip = chipOf(e);
        if (!chip) return;
        if (e.key === 'Enter') {
          e.preventDefault();
          void editItem(chip.item);
        } else if (e.key === 'ContextMenu' || (e.shiftKey && e.key === 'F10')) {
          e.preventDefault();
          const r = chip.el.getBoundingClientRect();
          editor.menu.value = { ...chip.item, x: r.left, y: r.bottom };
        } else if (moveByKey(e, entryId, chip.item)) {
          e.preventDefault();
          e.stopPropagation();
        }
      }}
    >
      {items.map((item) => {
        const wrong = unknown.has(unknownKey(item.ruleIndex, item.en || item.name));
        const cls = `item-chip${chipMatches(item.name, match) ? ' match' : ''}${wrong ? ' unknown-name' : ''}`;
        return (
          <span
            key={item.name}
            class={cls}
            tabIndex={0}
            data-name={item.name}
            data-rule={item.ruleIndex}
            data-rule-id={item.ruleId}
            title={wrong ? `${item.en || item.name}：游戏数据中没有这个物品名，游戏会拒绝加载此过滤器` : item.en || item.name}
          >
            {item.name}
          </span>
        );
      })}
    </div>
  );
});
