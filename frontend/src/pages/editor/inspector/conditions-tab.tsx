// The "条件" tab: item classes and base types as tags, and the other
// conditions the category offers, applied together.
import { useState } from 'preact/hooks';
import * as api from '../../../generated/backend';
import type { RuleStyle } from '../../../generated/types';
import { store } from '../../../store';
import { toast } from '../../../ui/toast';
import { errorText } from '../../../util/dom';
import { KIND_GROUPS, conditionRows, type ConditionDef } from './condition-catalogue';
import { quoted, rowCall, rowFromRule, type RowValue } from './condition-rows';
import { currentTarget, editRule, inspector, reread, setCondition } from './inspector-state';
import { ConditionRow } from './condition-row';

type TagKey = 'BaseType' | 'Class';

function rawList(style: RuleStyle | null, key: TagKey): string[] {
  return [...((key === 'BaseType' ? style?.rawBaseTypes : style?.rawClasses) ?? [])];
}

async function removeTag(key: TagKey, value: string): Promise<void> {
  await editRule('移除词条失败: ', async (index, id) => {
    const fresh = await api.EditorGetRuleStyle(index);
    const rest = rawList(fresh, key).filter((v) => v !== value);
    await api.EditorUpdateRuleCondition(index, key, rest.length ? '==' : '', quoted(rest), id);
  });
}

async function addTag(key: TagKey, text: string, done: () => void): Promise<void> {
  const value = text.trim();
  if (!value) return;
  const list = rawList(inspector.style.value, key);
  if (!list.includes(value)) list.push(value);
  await editRule('添加词条失败: ', (index, id) => api.EditorUpdateRuleCondition(index, key, '==', quoted(list), id), done);
}

function TagList({ tag: tagKey, label }: { tag: TagKey; label: string }) {
  const values = rawList(inspector.style.value, tagKey);
  return (
    <div class="insp-tag-group" data-key={tagKey}>
      <div class="insp-row-label" title={tagKey}>
        {label}
      </div>
      <div class="insp-tags">
        {values.length === 0 && <span class="insp-empty">无 {tagKey} 限制</span>}
        {values.map((v) => (
          <span key={v} class="insp-tag" title={v}>
            <span class="insp-tag-text">{v}</span>
            <button type="button" class="insp-tag-remove" aria-label={`移除 ${v}`} onClick={() => void removeTag(tagKey, v)}>
              ×
            </button>
          </span>
        ))}
      </div>
    </div>
  );
}

function AddTag() {
  const [key, setKey] = useState<TagKey>('BaseType');
  const [text, setText] = useState('');
  const submit = () => addTag(key, text, () => setText(''));
  return (
    <form
      id="insp-add-tag"
      class="insp-add-tag"
      onSubmit={(e) => {
        e.preventDefault();
        void submit();
      }}
    >
      <select class="insp-select" aria-label="词条类型" value={key} onChange={(e) => setKey(e.currentTarget.value as TagKey)}>
        <option value="BaseType">物品</option>
        <option value="Class">类别</option>
      </select>
      <input
        type="text"
        class="insp-input"
        placeholder="英文原词…"
        value={text}
        onInput={(e) => setText(e.currentTarget.value)}
      />
      <button type="submit" class="btn btn-small">
        添加
      </button>
    </form>
  );
}

async function applyAll(rows: readonly ConditionDef[], values: Record<string, RowValue>, read: Record<string, RowValue>) {
  const target = currentTarget();
  if (!target) return;
  for (const def of rows) {
    const row = values[def.key];
    const was = read[def.key];
    // Rows left as read are not written again: that would only reduce a
    // condition with several values to its first and add undo steps.
    if (row.op === was.op && row.value === was.value) continue;
    const call = rowCall(def, row);
    if (!call) continue;
    try {
      await api.EditorUpdateRuleCondition(target.ruleIndex, call.key, call.op, call.values, target.entry.id);
    } catch (err) {
      toast('应用高级条件更新失败: ' + errorText(err), 'error');
      // After a refusal of a shifted index this reads the list again too,
      // and the inspector follows its rule to where it now is.
      await reread();
      return;
    }
  }
  await reread();
  toast('全部条件已应用！', 'success');
}

async function clearCondition(key: string): Promise<void> {
  if (await setCondition(key, '', [], '重置条件失败: ')) toast('已重置条件: ' + key, 'success');
}

function OtherConditions() {
  const style = inspector.style.value;
  const target = currentTarget();
  const rows = conditionRows(target?.category ?? '', store.gameVersion.value, style?.allConditions);
  const grouped = KIND_GROUPS.map((g) => ({ ...g, rows: rows.filter((r) => g.kinds.includes(r.kind)) })).filter((g) => g.rows.length);
  const ordered = grouped.flatMap((g) => g.rows);
  const [read] = useState(() =>
    Object.fromEntries(ordered.map((s) => [s.key, rowFromRule(s, style?.allConditions?.find((c) => c.key === s.key))])),
  );
  const [values, setValues] = useState<Record<string, RowValue>>(read);
  return (
    <div class="insp-conditions">
      {grouped.length === 0 && <div class="insp-empty">此分类无可配置条件</div>}
      {grouped.map((g) => (
        <div key={g.title} class="insp-cond-group">
          <div class="insp-cond-group-title">{g.title}</div>
          {g.rows.map((def) => (
            <ConditionRow
              key={def.key}
              def={def}
              value={values[def.key] ?? { op: '', value: '' }}
              onChange={(v) => setValues({ ...values, [def.key]: v })}
              onClear={() => void clearCondition(def.key)}
            />
          ))}
        </div>
      ))}
      <button id="insp-apply-conditions" type="button" class="btn btn-primary insp-apply" onClick={() => void applyAll(ordered, values, read)}>
        应用所有条件
      </button>
    </div>
  );
}

export function ConditionsTab() {
  const version = inspector.styleVersion.value;
  return (
    <div id="insp-tab-conditions" class="insp-tab-body">
      <section class="insp-section">
        <h4 class="insp-section-title">高级条件设置</h4>
        <TagList tag="Class" label="物品分类" />
        <TagList tag="BaseType" label="具体物品" />
        <AddTag />
      </section>
      <section class="insp-section">
        <OtherConditions key={version} />
      </section>
    </div>
  );
}
