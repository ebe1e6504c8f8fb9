// One item chip of a tier box: click edits the item, right-click opens its
// menu, a pointer drag or Alt+↑/↓ ([ and ]) moves it to another tier.
import { memo } from 'preact/compat';
import type { TierListItem } from '../../generated/types';
import { dragJustEnded, startDrag } from './drag';
import { editor } from './editor-state';
import { editItem } from './edit-actions';
import { moveByKey } from './keyboard-move';
import { chipMatches } from './search';

interface ChipListProps {
  readonly entryId: string;
  readonly items: readonly TierListItem[];
  /** Lower-cased search text; matching chips are highlighted. */
  readonly match: string;
}

/** Memoised on the read items: a drag's highlight redraws boxes, never their chips. */
export const ChipList = memo(function ChipList({ entryId, items, match }: ChipListProps) {
  if (items.length === 0) return <div class="tier-empty">无物品</div>;
  return (
    <div class="chip-list">
      {items.map((item) => (
        <ItemChip key={item.name} entryId={entryId} item={item} hit={chipMatches(item.name, match)} />
      ))}
    </div>
  );
});

function ItemChip({ entryId, item, hit }: { entryId: string; item: TierListItem; hit: boolean }) {
  const ref = { name: item.name, ruleIndex: item.ruleIndex };
  return (
    <span
      class={hit ? 'item-chip match' : 'item-chip'}
      tabIndex={0}
      data-name={item.name}
      title={item.en || item.name}
      onPointerDown={(e) => startDrag(e, ref)}
      onClick={(e) => {
        if (!e.isTrusted || dragJustEnded()) return;
        void editItem(ref);
      }}
      onContextMenu={(e) => {
        e.preventDefault();
        editor.menu.value = { ...ref, x: e.clientX, y: e.clientY };
      }}
      onKeyDown={(e) => {
        if (e.key === 'Enter') {
          e.preventDefault();
          void editItem(ref);
        } else if (e.key === 'ContextMenu' || (e.shiftKey && e.key === 'F10')) {
          e.preventDefault();
          const r = (e.currentTarget as HTMLElement).getBoundingClientRect();
          editor.menu.value = { ...ref, x: r.left, y: r.bottom };
        } else if (moveByKey(e, entryId, ref)) {
          e.preventDefault();
          e.stopPropagation();
        }
      }}
    >
      {item.name}
    </span>
  );
}
