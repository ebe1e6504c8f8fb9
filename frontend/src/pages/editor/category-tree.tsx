// The left pane: the category tree with each node's show/hide/disabled
// counts, and the button that creates a rule in the selected category.
import { shownCategory } from './category-names';
import type { CategoryTreeNode } from '../../generated/types';
import { Icon } from '../../ui/icon';
import { selectCategory } from './editor-actions';
import { editor } from './editor-state';
import { createRule } from './edit-actions';

function toggle(path: string): void {
  const next = new Set(editor.collapsed.value);
  if (!next.delete(path)) next.add(path);
  editor.collapsed.value = next;
}

function Node({ node, level }: { node: CategoryTreeNode; level: number }) {
  const children = node.children ?? [];
  const open = !editor.collapsed.value.has(node.path);
  const selected = editor.category.value === node.name && !editor.searchMode.value;
  return (
    <>
      <div
        class={selected ? 'tree-row selected' : 'tree-row'}
        style={{ paddingLeft: `${12 + 16 * level}px` }}
        data-name={node.name}
        onClick={() => void selectCategory(node.name)}
      >
        {children.length > 0 ? (
          <span
            class="tree-toggle"
            onClick={(e) => {
              e.stopPropagation();
              toggle(node.path);
            }}
          >
            {open ? '▼' : '▶'}
          </span>
        ) : (
          <span class="tree-toggle" />
        )}
        <span class="tree-icon">
          <Icon name={children.length > 0 ? 'folder' : 'file'} size={12} />
        </span>
        <span class="tree-name">{shownCategory(node.name)}</span>
        <span class="tree-counts">
          <span class="count-show">{node.show}</span>/<span class="count-hide">{node.hide}</span>/
          <span class="count-disabled">{node.disabled}</span>
        </span>
      </div>
      {open && children.map((child) => <Node key={child.path} node={child} level={level + 1} />)}
    </>
  );
}

export function CategoryPane() {
  const tree = editor.tree.value;
  return (
    <aside id="category-pane" class="category-pane" style={{ width: `${editor.catWidth.value}px` }}>
      <div class="pane-title">分类</div>
      <div id="category-tree" class="category-tree">
        {tree.length === 0 ? <div class="tree-empty">无类别数据</div> : tree.map((node) => <Node key={node.path} node={node} level={0} />)}
      </div>
      <button id="btn-new-rule" type="button" class="new-rule" onClick={() => void createRule()}>
        + 新建规则
      </button>
    </aside>
  );
}
