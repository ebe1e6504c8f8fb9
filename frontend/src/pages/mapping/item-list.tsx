// The right column: the entries of the selected category or of a search.
// Only the rows in view (and a few around them) are drawn, and only the
// pages around them are read, so tens of thousands of entries scroll as
// lightly as a dozen. A row whose page is still on its way holds its place
// at full height, so the scrollbar is right from the first answer.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { MappingItem } from '../../generated/types';
import { confirmDialog } from '../../ui/dialog';
import { store } from '../../store';
import { categoryName } from './category-names';
import { deleteItem, mapping, renameItem, rowAt, showRows } from './mapping-state';

/** Matches .mapping-row's height in mapping.css. */
export const ROW_HEIGHT = 36;
const OVERSCAN = 8;

function rowKey(item: MappingItem): string {
  return `${item.category}\u0000${item.en}`;
}

export function ItemList() {
  const total = mapping.total.value;
  const viewport = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [height, setHeight] = useState(600);
  const [editing, setEditing] = useState<string | null>(null);

  useLayoutEffect(() => {
    const el = viewport.current;
    if (!el) return;
    const observer = new ResizeObserver(() => setHeight(el.clientHeight));
    observer.observe(el);
    setHeight(el.clientHeight);
    return () => observer.disconnect();
  }, []);

  // Another category or search starts at its top; the same list read again
  // after an edit keeps its place.
  const listKey = mapping.searchMode.value ? `search:${mapping.shownQuery.value}` : `category:${mapping.selected.value}`;
  useLayoutEffect(() => {
    if (viewport.current) viewport.current.scrollTop = 0;
    setScrollTop(0);
    setEditing(null);
  }, [listKey]);
  // A shorter list may have moved the scroll position back.
  useLayoutEffect(() => {
    if (viewport.current) setScrollTop(viewport.current.scrollTop);
  }, [total]);

  // The category as the list on the left names it.
  const title = mapping.searchMode.value
    ? `搜索: ${mapping.shownQuery.value}`
    : mapping.selected.value
      ? categoryName(mapping.selected.value, store.language.value)
      : '选择左侧分类';
  const showsList = mapping.searchMode.value || mapping.selected.value !== '';
  const first = Math.max(0, Math.floor(scrollTop / ROW_HEIGHT) - OVERSCAN);
  const last = Math.min(total, Math.ceil((scrollTop + height) / ROW_HEIGHT) + OVERSCAN);
  // Asks only for pages not asked for yet, so every drawing may tell.
  useEffect(() => showRows(first, last));

  return (
    <section class="mapping-items">
      <div class="mapping-list-head">
        <span id="mapping-list-title" class="mapping-list-title">
          {title}
        </span>
        <span id="mapping-list-count" class="mapping-list-count">
          {showsList ? `${total} 条` : ''}
        </span>
      </div>
      <div
        id="mapping-item-list"
        class="mapping-item-list"
        ref={viewport}
        onScroll={(e) => setScrollTop((e.currentTarget as HTMLDivElement).scrollTop)}
      >
        {!showsList ? (
          <div class="mapping-empty">选择左侧分类查看映射</div>
        ) : total === 0 ? (
          <div class="mapping-empty">该分类暂无条目</div>
        ) : (
          <div class="mapping-rows" style={{ height: `${total * ROW_HEIGHT}px` }}>
            {Array.from({ length: last - first }, (_, i) => {
              const row = first + i;
              const item = rowAt(row);
              if (!item) return <div key={`pending:${row}`} class="mapping-row-pending" style={{ top: `${row * ROW_HEIGHT}px` }} />;
              const key = rowKey(item);
              return (
                <Row
                  key={key}
                  item={item}
                  top={row * ROW_HEIGHT}
                  editing={editing === key}
                  onEdit={(on) => setEditing(on ? key : null)}
                />
              );
            })}
          </div>
        )}
      </div>
    </section>
  );
}

interface RowProps {
  item: MappingItem;
  top: number;
  editing: boolean;
  onEdit(on: boolean): void;
}

function Row({ item, top, editing, onEdit }: RowProps) {
  // A failed save leaves the typed name on show until the list is read again.
  const [shownCn, setShownCn] = useState(item.cn);
  useLayoutEffect(() => setShownCn(item.cn), [item.cn]);

  const ask = async () => {
    if (await confirmDialog(`确定要删除映射「${item.en}」吗？`)) await deleteItem(item);
  };

  return (
    <div class="mapping-row" style={{ top: `${top}px` }} data-en={item.en}>
      <span class="mapping-en" title={item.en}>
        {item.en}
      </span>
      {editing ? (
        <CnEditor
          initial={shownCn}
          onDone={async (typed) => {
            onEdit(false);
            if (typed === null) return;
            const ok = await renameItem(item, typed);
            if (!ok) setShownCn(typed.trim());
          }}
        />
      ) : (
        <span class="mapping-cn" title="双击编辑" onDblClick={() => onEdit(true)}>
          {shownCn}
        </span>
      )}
      {item.isCustom ? <span class="mapping-badge">自定义</span> : <span class="mapping-badge-space" />}
      <button type="button" class="btn btn-small mapping-delete" onClick={() => void ask()}>
        删除
      </button>
    </div>
  );
}

/** The text field over a Chinese name: Enter commits, Escape (or leaving it) cancels. */
function CnEditor({ initial, onDone }: { initial: string; onDone(typed: string | null): void }) {
  const field = useRef<HTMLInputElement>(null);
  const done = useRef(false);
  useLayoutEffect(() => {
    field.current?.focus();
    field.current?.select();
  }, []);
  const finish = (typed: string | null) => {
    if (done.current) return;
    done.current = true;
    onDone(typed);
  };
  return (
    <input
      ref={field}
      class="mapping-cn-input"
      defaultValue={initial}
      onKeyDown={(e) => {
        if (e.key === 'Enter') {
          e.preventDefault();
          finish(e.currentTarget.value);
        } else if (e.key === 'Escape') {
          // The page's Escape would otherwise close whatever lies under the field.
          e.preventDefault();
          e.stopPropagation();
          finish(null);
        }
      }}
      onBlur={() => finish(null)}
    />
  );
}
