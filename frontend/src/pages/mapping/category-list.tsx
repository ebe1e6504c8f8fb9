// The left column: one row per mapping category, custom ones starred.
import { navigate } from '../../router';
import { store } from '../../store';
import { fetchMapping } from '../main/single-steps';
import { categoryName } from './category-names';
import { mapping, selectCategory } from './mapping-state';

/** The crawl runs on the main page, where its progress and log are shown. */
async function crawlFromEmpty(): Promise<void> {
  if (await navigate('main')) void fetchMapping();
}

export function CategoryList() {
  const categories = mapping.categories.value;
  const selected = mapping.selected.value;
  return (
    <aside class="mapping-categories">
      <div class="mapping-column-title">分类</div>
      <div id="mapping-category-list" class="mapping-category-list">
        {mapping.categoriesRead.value && categories.length === 0 ? (
          <div class="mapping-empty">
            暂无映射数据，请先爬取
            <button id="mapping-crawl" class="btn btn-primary" type="button" disabled={store.running.value} onClick={() => void crawlFromEmpty()}>
              爬取映射
            </button>
          </div>
        ) : (
          categories.map((c) => (
            <button
              key={c.name}
              type="button"
              class={`mapping-category${c.name === selected ? ' selected' : ''}`}
              data-name={c.name}
              onClick={() => void selectCategory(c.name)}
            >
              {c.isCustom && <span class="mapping-star">★</span>}
              <span class="mapping-category-name" title={c.name}>
                {categoryName(c.name, store.language.value)}
              </span>
              <span class="mapping-category-count">{c.count}</span>
            </button>
          ))
        )}
      </div>
    </aside>
  );
}

/** "共 n 个分类，m 条映射", or nothing when there are no categories. */
export function statisticsLine(): string {
  const categories = mapping.categories.value;
  if (categories.length === 0) return '';
  const total = categories.reduce((sum, c) => sum + c.count, 0);
  return `共 ${categories.length} 个分类，${total} 条映射`;
}
