// The rule inspector: the pane beside (or, in a narrow window, under) the
// tier list that edits the rule of `inspectorTarget`. A click on another
// tier switches it to that rule; its ← button or Escape (shortcuts.ts)
// closes it.
import { useLayoutEffect } from 'preact/hooks';
import { inspectorTarget } from '../editor-bus';
import { ConditionsTab } from './conditions-tab';
import { EffectsTab } from './effects-tab';
import { InspectorHeader } from './inspector-header';
import { inspector, openTarget, type InspectorTab } from './inspector-state';
import { PreviewBox } from './preview-box';
import { SourceTab } from './source-tab';
import { StyleTab } from './style-tab';

const TABS: { id: InspectorTab; label: string }[] = [
  { id: 'style', label: '外观' },
  { id: 'effects', label: '特效/图标' },
  { id: 'conditions', label: '条件' },
  { id: 'source', label: '源码' },
];

export function Inspector() {
  const target = inspectorTarget.value;
  useLayoutEffect(() => openTarget(target), [target]);
  // Until the effect has taken the new target, draw nothing of the old one.
  const ready = target !== null && inspector.opened.value === target;
  const tab = inspector.tab.value;
  return (
    <>
      <aside id="inspector" class={`inspector${target ? ' open' : ''}`} aria-hidden={!target} aria-label="规则检查器">
        {!ready || !target ? (
          <div class="insp-placeholder">
            <div class="insp-placeholder-arrow">←</div>
            <div>请在左侧选择一个物品规则进行编辑</div>
          </div>
        ) : (
          <>
            <InspectorHeader target={target} />
            <PreviewBox />
            <div class="insp-tabs" role="tablist">
              {TABS.map((t) => (
                <button
                  key={t.id}
                  type="button"
                  role="tab"
                  class={`insp-tab${tab === t.id ? ' active' : ''}`}
                  data-tab={t.id}
                  aria-selected={tab === t.id}
                  onClick={() => (inspector.tab.value = t.id)}
                >
                  {t.label}
                </button>
              ))}
            </div>
            <div class="insp-body" key={target.serial}>
              {tab === 'style' && <StyleTab />}
              {tab === 'effects' && <EffectsTab />}
              {tab === 'conditions' && <ConditionsTab />}
              {tab === 'source' && <SourceTab ruleIndex={target.ruleIndex} />}
            </div>
          </>
        )}
      </aside>
    </>
  );
}
