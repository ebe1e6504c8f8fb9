// The mapping manager page: the English-to-Chinese names by category, with
// search, add, inline edit and delete. Opening starts afresh.
import { navigate, type PageHooks } from '../../router';
import { Page, PageHeader } from '../../ui/page';
import { openAddDialog } from './add-dialog';
import { CategoryList, statisticsLine } from './category-list';
import { ItemList } from './item-list';
import { loadCategories, mapping, resetMapping, typeQuery } from './mapping-state';

export const mappingPage: PageHooks = {
  enter: async () => {
    resetMapping();
    await loadCategories();
  },
};

export function openMappingPage(): Promise<boolean> {
  return navigate('mapping');
}

export function MappingPage() {
  return (
    <Page name="mapping">
      <PageHeader>
        <button id="mapping-back" class="btn back-button" type="button" onClick={() => void navigate('main')}>
          ← 返回
        </button>
        <h1 class="page-title">映射编辑器</h1>
        <span id="mapping-stats" class="mapping-stats">
          {statisticsLine()}
        </span>
      </PageHeader>
      <div class="mapping-toolbar">
        <input
          id="mapping-search"
          class="mapping-search"
          type="search"
          placeholder="搜索映射（EN 或 CN）…"
          value={mapping.query.value}
          onInput={(e) => typeQuery(e.currentTarget.value)}
        />
        <button id="mapping-add" type="button" class="btn btn-primary" onClick={() => void openAddDialog()}>
          + 新增条目
        </button>
      </div>
      <div class="mapping-body">
        <CategoryList />
        <ItemList />
      </div>
    </Page>
  );
}
