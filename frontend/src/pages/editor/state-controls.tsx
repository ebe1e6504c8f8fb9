// The toolbar's strictness control and presets menu. Each opens a list that
// says, before anything is applied, how many rules a choice would change;
// applying one is one undo step.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { ComponentChildren } from 'preact';
import * as backend from '../../generated/backend';
import type { PresetInfo, StrictnessInfo } from '../../generated/types';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import { refreshAll } from './editor-actions';
import { editor } from './editor-state';

/** A toolbar button with a list under it, closed by a click elsewhere. */
function Dropdown({ id, label, title, onOpen, children }: { id: string; label: string; title: string; onOpen: () => void; children: (close: () => void) => ComponentChildren }) {
  const [open, setOpen] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return undefined;
    const close = (e: PointerEvent) => {
      if (!ref.current?.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', close, true);
    return () => document.removeEventListener('pointerdown', close, true);
  }, [open]);
  return (
    <div class="toolbar-dropdown" ref={ref}>
      <button
        id={`btn-${id}`}
        type="button"
        class="btn"
        title={title}
        disabled={!editor.stats.value?.loaded}
        onClick={() => {
          if (!open) onOpen();
          setOpen(!open);
        }}
      >
        {label} ▾
      </button>
      {open && (
        <div id={`${id}-menu`} class="toolbar-menu" role="menu">
          {children(() => setOpen(false))}
        </div>
      )}
    </div>
  );
}

async function applied(what: Promise<number>, done: (n: number) => string): Promise<void> {
  let n: number;
  try {
    n = await what;
  } catch (err) {
    toast(errorText(err), 'error');
    return;
  }
  await refreshAll();
  toast(done(n), n > 0 ? 'success' : 'info');
}

export function StrictnessControl() {
  const [info, setInfo] = useState<StrictnessInfo | null>(null);
  const read = () => {
    setInfo(null);
    backend.EditorGetStrictness().then(setInfo, (err: unknown) => toast(errorText(err), 'error'));
  };
  return (
    <Dropdown id="strictness" label="严格度" title="按过滤器合集的严格度等级调整规则的显示与隐藏" onOpen={read}>
      {(close) =>
        info === null ? (
          <div class="menu-note">读取中…</div>
        ) : (
          <>
            {info.levels.map((l) => (
              <button
                key={l.level}
                type="button"
                class={l.level === info.current ? 'menu-row strictness-row current' : 'menu-row strictness-row'}
                data-level={l.level}
                data-changes={l.changes}
                onClick={() => {
                  close();
                  void applied(backend.EditorApplyStrictness(l.level), (n) => `严格度已调整为 ${l.name}，变更 ${n} 条规则`);
                }}
              >
                <span class="menu-name">{l.name}</span>
                {l.level === info.current && <span class="menu-badge">当前</span>}
                <span class="menu-count">{l.changes > 0 ? `变更 ${l.changes} 条` : '无变更'}</span>
              </button>
            ))}
            <div class="menu-note">
              {info.levels.every((l) => l.fromFile || l.level === info.current) ? '按合集自带的各级文件调整；你手动改过状态的规则保持不变' : '输出目录缺少部分等级文件，这些等级按规则标记推算'}
            </div>
          </>
        )
      }
    </Dropdown>
  );
}

const DEFAULTS = '回归默认';

export function PresetsMenu() {
  const [presets, setPresets] = useState<PresetInfo[] | null>(null);
  const read = () => {
    setPresets(null);
    backend.EditorGetPresetInfo().then(setPresets, (err: unknown) => toast(errorText(err), 'error'));
  };
  return (
    <Dropdown id="presets" label="预设" title="一次调整一组规则" onOpen={read}>
      {(close) =>
        presets === null ? (
          <div class="menu-note">读取中…</div>
        ) : (
          presets.map((p) => (
            <button
              key={p.name}
              type="button"
              class="menu-row preset-row"
              data-name={p.name}
              data-changes={p.changes}
              onClick={() => {
                close();
                // "回归默认" answers with every rule block it put back; the player was shown the rules that differed.
                void applied(backend.EditorApplyPreset(p.name), (n) => `已应用预设「${p.name}」，变更 ${p.name === DEFAULTS ? p.changes : n} 条规则`);
              }}
            >
              <span class="preset-text">
                <span class="menu-name">{p.name}</span>
                <span class="menu-explain">{p.explanation}</span>
              </span>
              <span class="menu-count">{p.changes > 0 ? `变更 ${p.changes} 条` : '无变更'}</span>
            </button>
          ))
        )
      }
    </Dropdown>
  );
}
