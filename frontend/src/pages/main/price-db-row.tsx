// The settings drawer's global price database: the league and date of the
// stored prices, and "刷新全部价格", a background task with the progress bar
// and log of every task.
import { useEffect, useState } from 'preact/hooks';
import * as backend from '../../generated/backend';
import { store } from '../../store';
import { Icon } from '../../ui/icon';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import { startTask } from './task-runner';

interface Stored {
  league: string;
  updated: string;
}

function storedOf(db: unknown): Stored | null {
  const meta = (db as { _meta?: { league?: unknown; updated_at?: unknown } } | null)?._meta;
  if (!meta || typeof meta.updated_at !== 'string') return null;
  return { league: typeof meta.league === 'string' ? meta.league : '', updated: meta.updated_at };
}

/** The league the price panel last used for this game, else the service's first. */
async function leagueToRefresh(): Promise<string> {
  const key = 'price-league-' + (store.gameVersion.value === 'POE2' ? 'POE2' : 'POE1');
  const chosen = localStorage.getItem(key);
  if (chosen) return chosen;
  const leagues = await backend.PriceGetLeagues();
  return leagues[0]?.id ?? 'Standard';
}

export function PriceDbRow() {
  const [stored, setStored] = useState<Stored | null | undefined>(undefined);
  const open = store.drawerOpen.value;
  const running = store.running.value;
  // Read on opening and again when a task (this refresh) has ended.
  useEffect(() => {
    if (!open || running) return;
    backend.PriceLoadGlobalDB().then(
      (db) => setStored(storedOf(db)),
      () => setStored(null),
    );
  }, [open, running, store.gameVersion.value]);

  const refresh = async () => {
    let league: string;
    try {
      league = await leagueToRefresh();
    } catch (err) {
      toast(`无法获取赛季列表: ${errorText(err)}`, 'error');
      return;
    }
    await startTask({
      start: () => backend.PriceRefreshGlobalDB(league),
      firstLine: `--- 开始刷新全部价格（${league}） ---`,
      errorPrefix: '刷新价格失败: ',
    });
  };

  return (
    <>
      <h3 class="drawer-section">价格数据库</h3>
      <div id="price-db-date" class="drawer-path">
        {stored === undefined ? '读取中…' : stored ? `${stored.league} · 更新于 ${stored.updated}` : '尚未保存价格'}
      </div>
      <button class="drawer-button" type="button" data-action="price-refresh" disabled={running} onClick={() => void refresh()}>
        <span class="btn-icon">
          <Icon name="download" />
        </span>
        刷新全部价格
      </button>
    </>
  );
}
