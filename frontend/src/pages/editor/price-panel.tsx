// The price panel of the tier pane: the "价格排序" button and the panel that
// re-tiers a category by market prices. The panel covers the tier pane while
// open; the editor page mounts both and reloads after a sort.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import * as B from '../../generated/backend';
import type { PriceItem, PriceLeague, PriceSortMove, PriceSortPreview, TierThreshold } from '../../generated/types';
import { store } from '../../store';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import { editor } from './editor-state';
import { chartItems, PriceChart } from './price-chart';

const SERVICE_NAME = 'poe.ninja';
// Offered when the service's leagues cannot be fetched: the permanent league
// is always priced.
const FALLBACK_LEAGUES: PriceLeague[] = [{ id: 'Standard', name: 'Standard' }];

function leagueKey(): string {
  return 'price-league-' + (store.gameVersion.value === 'POE2' ? 'POE2' : 'POE1');
}

export interface PriceButtonProps {
  readonly category: string;
  readonly onOpen: () => void;
}

/** Shown only while the selected category can be sorted by price. */
export function PriceButton({ category, onOpen }: PriceButtonProps) {
  const [sortable, setSortable] = useState(false);
  useEffect(() => {
    let live = true;
    setSortable(false);
    if (category) {
      B.PriceIsSortable(category).then(
        (ok) => live && setSortable(ok),
        () => live && setSortable(false),
      );
    }
    return () => {
      live = false;
    };
  }, [category, store.gameVersion.value]);
  if (!category || !sortable) return null;
  return (
    <button
      type="button"
      class="btn btn-small price-button"
      id="price-sort-button"
      title={'按 ' + SERVICE_NAME + ' 实时价格自动排序'}
      onClick={onOpen}
    >
      价格排序
    </button>
  );
}

export interface PricePanelProps {
  readonly category: string;
  readonly onClose: () => void;
  /** Reloads the tier list and the header after a sort was applied. */
  readonly onApplied: () => Promise<void>;
}

function tierText(n: number | null): string {
  return n === null ? '--' : 'T' + n;
}

export function PricePanel({ category, onClose, onApplied }: PricePanelProps) {
  const [league, setLeague] = useState('');
  const [leagues, setLeagues] = useState<PriceLeague[] | null>(null);
  const [leagueError, setLeagueError] = useState('');
  const [thresholds, setThresholds] = useState<TierThreshold[] | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [moves, setMoves] = useState<PriceSortMove[] | null>(null);
  const [status, setStatus] = useState('');
  const [canApply, setCanApply] = useState(false);
  const [busy, setBusy] = useState(false);
  const [prices, setPrices] = useState<PriceItem[] | null>(null);
  // The thresholds as last set: a drag's end previews them before a redraw.
  const latest = useRef<TierThreshold[] | null>(null);
  latest.current = thresholds;

  // Each item of the category's tier list with the tier it is in now.
  const entries = editor.entries.value;
  const tierOf = useMemo(() => {
    const m = new Map<string, number | null>();
    // A catch-all rule without a tier number ("restex") lists the items again: the numbered tier wins.
    for (const e of entries) {
      for (const it of e.items) {
        const key = (it.en || it.name).toLowerCase();
        if (m.get(key) == null) m.set(key, e.tierNum);
      }
    }
    return m;
  }, [entries]);

  // Opening, or another category: fresh thresholds, no preview, no status.
  useEffect(() => {
    let live = true;
    setMoves(null);
    setStatus('');
    setCanApply(false);
    setThresholds(null);
    setLoaded(false);
    setPrices(null);
    if (category) {
      B.PriceGetDefaults(category).then(
        (t) => {
          if (!live) return;
          setThresholds(t && t.length > 0 ? t : null);
          setLoaded(true);
        },
        () => {
          if (!live) return;
          setThresholds(null);
          setLoaded(true);
        },
      );
    }
    return () => {
      live = false;
    };
  }, [category]);

  // The service's leagues of the game, the current challenge league first:
  // the one the player chose before when it is still offered, else the
  // current one is selected.
  useEffect(() => {
    let live = true;
    setLeagues(null);
    setLeagueError('');
    B.PriceGetLeagues().then(
      (list) => {
        if (!live) return;
        const offered = list.length > 0 ? list : FALLBACK_LEAGUES;
        const remembered = localStorage.getItem(leagueKey());
        setLeagues(offered);
        setLeague((offered.find((l) => l.id === remembered) ?? offered[0]).id);
      },
      (err) => {
        if (!live) return;
        setLeagues(FALLBACK_LEAGUES);
        setLeague('Standard');
        setLeagueError(errorText(err));
      },
    );
    return () => {
      live = false;
    };
  }, [store.gameVersion.value]);

  const changeLeague = (value: string) => {
    setLeague(value);
    if (value) localStorage.setItem(leagueKey(), value);
  };

  const changeThreshold = (i: number, text: string) => {
    const n = Number.parseFloat(text);
    setThresholds((old) => old && old.map((t, k) => (k === i ? { ...t, minChaos: Number.isNaN(n) ? 0 : n } : t)));
    setMoves(null);
    setCanApply(false);
  };

  const ready = (): boolean => {
    if (!league || !category) {
      toast('请选择赛季和分类', 'warn');
      return false;
    }
    return true;
  };

  const fetchPrices = async () => {
    if (!ready()) return;
    setStatus('正在获取价格数据...');
    setBusy(true);
    try {
      const items = await B.PriceFetchPrices(category, league);
      setPrices(items);
      const text = '已获取 ' + items.length + ' 个物品价格';
      setStatus(text);
      toast(text, 'success', 2000);
    } catch (err) {
      setStatus('获取失败: ' + errorText(err));
      toast('获取价格失败: ' + errorText(err), 'error');
    } finally {
      setBusy(false);
    }
  };

  const dragThreshold = (i: number, minChaos: number) => {
    const next = (latest.current ?? []).map((t, k) => (k === i ? { ...t, minChaos } : t));
    latest.current = next;
    setThresholds(next);
    setMoves(null);
    setCanApply(false);
  };

  const preview = async () => {
    if (!ready()) return;
    setStatus('正在计算预览...');
    setCanApply(false);
    setBusy(true);
    try {
      const p: PriceSortPreview = await B.PriceGetPreview(category, league, latest.current ?? []);
      const list = [...(p.moves ?? [])].sort((a, b) => b.chaosValue - a.chaosValue);
      setMoves(list);
      const why = p.notes?.length ? '（' + p.notes.join('；') + '）' : '';
      setStatus('需要移动 ' + list.length + ' 个物品，保持 ' + p.kept + ' 个' + why + '，未找到 ' + p.notFound + ' 个');
      setCanApply(list.length > 0);
    } catch (err) {
      setStatus('预览失败: ' + errorText(err));
      toast('预览失败: ' + errorText(err), 'error');
    } finally {
      setBusy(false);
    }
  };

  const apply = async () => {
    if (!league || !category) return;
    setStatus('正在应用排序...');
    setCanApply(false);
    setBusy(true);
    try {
      const n = await B.PriceApplySort(category, league, thresholds ?? []);
      setStatus('已移动 ' + n + ' 个物品');
      toast('价格排序完成，移动 ' + n + ' 个物品', 'success');
      setMoves(null);
      await onApplied();
    } catch (err) {
      setStatus('应用失败: ' + errorText(err));
      toast('应用排序失败: ' + errorText(err), 'error');
    } finally {
      setBusy(false);
    }
  };

  return (
    <div class="price-panel" id="price-panel">
      <div class="price-panel-head">
        <span class="price-panel-title">价格自动排序</span>
        <button type="button" class="price-panel-close" id="price-panel-close" title="关闭" onClick={onClose}>
          ×
        </button>
      </div>
      <div class="price-panel-body">
        <label class="price-field">
          <span class="price-label">赛季</span>
          <select
            id="price-league"
            class="price-league"
            value={league}
            disabled={leagues === null}
            onChange={(e) => changeLeague((e.currentTarget as HTMLSelectElement).value)}
          >
            {leagues === null ? (
              <option value="">正在获取赛季列表...</option>
            ) : (
              leagues.map((l) => (
                <option key={l.id} value={l.id}>
                  {l.name}
                </option>
              ))
            )}
          </select>
        </label>
        {leagueError && (
          <div class="price-league-error" id="price-league-error">
            {leagueError}
          </div>
        )}

        <div class="price-section-title">层级阈值 (混沌石)</div>
        <div class="price-thresholds" id="price-thresholds">
          {!category ? (
            <div class="price-empty">请先选择分类</div>
          ) : !loaded ? null : !thresholds ? (
            <div class="price-empty">无可用层级</div>
          ) : (
            thresholds.map((t, i) => (
              <div class="price-threshold" key={t.tierNum + ':' + i}>
                <span class="price-tier">{'T' + t.tierNum}</span>
                <input
                  type="number"
                  min={0}
                  step={0.5}
                  value={t.minChaos}
                  onInput={(e) => changeThreshold(i, (e.currentTarget as HTMLInputElement).value)}
                />
                <span class="price-unit">c</span>
              </div>
            ))
          )}
        </div>

        <div class="price-actions">
          <button type="button" class="btn btn-small" id="price-fetch" disabled={busy} onClick={fetchPrices}>
            获取价格
          </button>
          <button type="button" class="btn btn-small" id="price-preview" disabled={busy} onClick={preview}>
            预览变更
          </button>
          <button
            type="button"
            class="btn btn-small btn-primary"
            id="price-apply"
            disabled={!canApply || busy}
            onClick={apply}
          >
            应用排序
          </button>
        </div>
        {prices !== null && thresholds && (
          <PriceChart items={chartItems(prices, tierOf)} thresholds={thresholds} onDrag={dragThreshold} onDragEnd={() => void preview()} />
        )}
        <div class="price-status" id="price-status">
          {status}
        </div>

        {moves !== null &&
          (moves.length === 0 ? (
            <div class="price-empty" id="price-no-moves">
              无需移动
            </div>
          ) : (
            <table class="price-moves" id="price-moves">
              <thead>
                <tr>
                  <th>物品</th>
                  <th>价格(c)</th>
                  <th>层级变更</th>
                </tr>
              </thead>
              <tbody>
                {moves.map((m) => (
                  <tr key={m.fromRuleIdx + ':' + m.itemName}>
                    <td class="price-item">{m.itemName}</td>
                    <td class="price-value">{m.chaosValue.toFixed(1)}</td>
                    <td class="price-change">{tierText(m.fromTierNum) + ' → ' + tierText(m.toTierNum)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          ))}
      </div>
    </div>
  );
}
