// The middle pane: the selected category's tier boxes, or the search hits,
// and the price panel over them while it is open.
import { Icon } from '../../ui/icon';
import { shownCategory } from './category-names';
import { editor } from './editor-state';
import { refreshHeader, refreshList } from './editor-actions';
import { hideItemMenu } from './item-menu';
import { KEY_HINT } from './keyboard-move';
import { PriceButton, PricePanel } from './price-panel';
import { TierBox } from './tier-box';

function title(): string {
  const entries = editor.entries.value;
  const loaded = editor.listLoaded.value;
  if (editor.searchMode.value) {
    if (!loaded) return '搜索中…';
    const items = entries.reduce((n, e) => n + e.items.length, 0);
    return `搜索结果 (${entries.length} 条规则, ${items} 物品)`;
  }
  if (!editor.category.value) return '选择一个类别';
  const name = shownCategory(editor.category.value);
  if (!loaded) return name;
  const items = entries.reduce((n, e) => n + e.itemCount, 0);
  return `${name} (${entries.length} 层级, ${items} 物品)`;
}

export function TierPane() {
  const category = editor.category.value;
  const searching = editor.searchMode.value;
  const entries = editor.entries.value;
  const expanded = editor.expanded.value;
  const match = searching ? editor.searchText.value.trim().toLowerCase() : '';
  const showPlaceholder = !searching && !category;
  const allOpen = entries.length > 0 && entries.every((e) => expanded.has(e.id));

  return (
    <section id="tier-pane" class="tier-pane">
      <div class="tier-pane-header">
        <h2 id="tier-title" class="tier-title">
          {title()}
        </h2>
        {entries.length > 0 && (
          <button
            id="btn-expand-all"
            type="button"
            class="btn btn-small"
            onClick={() => (editor.expanded.value = allOpen ? new Set() : new Set(entries.map((e) => e.id)))}
          >
            {allOpen ? '全部收起' : '全部展开'}
          </button>
        )}
        <span class="key-hint" title={KEY_HINT}>
          <Icon name="keyboard" size={12} /> 快捷键
        </span>
        {category && !searching && <PriceButton category={category} onOpen={() => (editor.priceOpen.value = !editor.priceOpen.value)} />}
      </div>
      <div id="tier-list" class="tier-list" onWheel={hideItemMenu}>
        {showPlaceholder ? (
          <div class="tier-placeholder">选择左侧类别查看规则</div>
        ) : editor.listLoaded.value && entries.length === 0 ? (
          <div class="tier-placeholder">无匹配规则</div>
        ) : (
          entries.map((entry) => <TierBox key={entry.id} entry={entry} expanded={expanded.has(entry.id)} match={match} />)
        )}
      </div>
      {editor.priceOpen.value && category && (
        <div class="price-cover">
          <PricePanel
            category={category}
            onClose={() => (editor.priceOpen.value = false)}
            onApplied={async () => {
              await refreshList();
              await refreshHeader();
            }}
          />
        </div>
      )}
    </section>
  );
}
