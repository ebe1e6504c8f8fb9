// "+ 新增条目": a small form in the page's dialog.
import { showDialog } from '../../ui/dialog';
import { addItem, CUSTOM_CATEGORY, mapping } from './mapping-state';

interface Fields {
  category: string;
  en: string;
  cn: string;
}

function AddForm({ fields }: { fields: Fields }) {
  const bind = (name: keyof Fields) => ({
    value: fields[name],
    onInput: (e: Event) => (fields[name] = (e.currentTarget as HTMLInputElement).value),
  });
  return (
    <form class="mapping-add-form" onSubmit={(e) => e.preventDefault()}>
      <label>
        <span>分类</span>
        <input id="mapping-add-category" placeholder="分类名" {...bind('category')} />
      </label>
      <label>
        <span>英文名（BaseType）</span>
        <input id="mapping-add-en" placeholder="如: Agate Amulet" {...bind('en')} />
      </label>
      <label>
        <span>中文名</span>
        <input id="mapping-add-cn" placeholder="如: 玛瑙护身符" {...bind('cn')} />
      </label>
    </form>
  );
}

export async function openAddDialog(): Promise<void> {
  const fields: Fields = { category: mapping.selected.value || CUSTOM_CATEGORY, en: '', cn: '' };
  window.setTimeout(() => document.getElementById('mapping-add-en')?.focus(), 100);
  const add = await showDialog('新增映射条目', <AddForm fields={fields} />, [
    { label: '取消', value: false },
    { label: '添加', value: true, primary: true },
  ]);
  if (add) await addItem(fields.category, fields.en, fields.cn);
}
