// The fake's background tasks: one at a time, cancellable between files,
// reporting through "log" lines and one "done", as the real runner does. No
// network is reached: every remote fetch fails after a short wait, which is
// also what the real program does on a machine without internet access.
import { copyFileSync, existsSync, mkdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { LEVEL_NAMES, filterFiles } from './workspace.mjs';

const RETRY_WAIT_MS = Number(process.env.FAKE_RETRY_WAIT_MS ?? 400);
const NO_NETWORK = 'dial tcp: lookup failed: no such host';

class Cancelled extends Error {}

export class TaskRunner {
  constructor(workspace, emit) {
    this.workspace = workspace;
    this.emit = emit;
    this.running = false;
    this.cancelled = false;
    this.holding = false;
    this.releaseHold = null;
  }

  log(line) {
    this.emit('log', line);
  }

  /** Makes every task body wait at its start until released or cancelled (test hook). */
  setHold(on) {
    this.holding = on;
    if (!on) this.releaseHold?.();
  }

  cancel() {
    if (!this.running) return;
    this.cancelled = true;
    this.releaseHold?.();
  }

  checkCancelled() {
    if (this.cancelled) throw new Cancelled('context canceled');
  }

  async wait(ms) {
    await new Promise((resolve) => setTimeout(resolve, ms));
  }

  async held() {
    if (!this.holding) return;
    await new Promise((resolve) => (this.releaseHold = resolve));
    this.releaseHold = null;
  }

  /** Admits a task, runs its body in the background and returns at once. */
  start(name, body, ownErrorHandling = false) {
    if (this.running) throw new Error('有任务正在执行中');
    this.running = true;
    this.cancelled = false;
    void (async () => {
      try {
        await this.held();
        await body();
      } catch (err) {
        if (!ownErrorHandling) this.log(this.cancelled ? '⚠ 已取消' : `错误: ${err.message}`);
      } finally {
        this.running = false;
        this.cancelled = false;
        this.emit('done', name);
      }
    })();
  }

  async download(force, tagArg) {
    const ws = this.workspace;
    const profile = ws.profile();
    this.log(`[模式] ${ws.version()}`);
    const levels = profile.strictness && profile.strictness.length ? profile.strictness : [0, 1, 2, 3, 4, 5, 6];
    const names = levels.filter((l) => LEVEL_NAMES[l]).map((l) => `${ws.filterPrefix()} - ${LEVEL_NAMES[l]}.filter`);
    this.log('=== Quellmark 过滤器获取 ===');
    this.log(`仓库: ${profile.repo}`);
    this.log(`目标: ${ws.sourceDir()}`);
    let tag = tagArg || profile.tag;
    if (!tag || tag === 'latest') {
      await this.wait(50);
      throw new Error(`无法获取最新版本: ${NO_NETWORK}`);
    }
    this.log(`版本: ${tag}`);
    this.log('');
    mkdirSync(ws.sourceDir(), { recursive: true });
    let processed = 0;
    for (const name of names) {
      this.checkCancelled();
      const file = join(ws.sourceDir(), name);
      if (!force && existsSync(file) && statSync(file).size > 1000) {
        this.log(`  [跳过] 已存在: ${name}`);
        processed += 1;
        continue;
      }
      this.log(`  [下载] ${name} ...`);
      for (let attempt = 2; attempt <= 3; attempt++) {
        await this.wait(RETRY_WAIT_MS);
        this.log(`    -> 重试 (${attempt}/3) ...`);
      }
      this.log(`    -> [警告] 下载失败: ${NO_NETWORK}`);
    }
    this.log(`完成。共处理 ${processed}/${names.length} 个文件。`);
  }

  async fetchMapping() {
    this.log('=== 爬取物品映射 ===');
    await this.wait(RETRY_WAIT_MS);
    this.checkCancelled();
    throw new Error(`无法连接物品数据库: ${NO_NETWORK}`);
  }

  async translate() {
    const ws = this.workspace;
    this.log('=== 翻译过滤器 ===');
    mkdirSync(ws.outputDir(), { recursive: true });
    const files = filterFiles(ws.sourceDir());
    for (const name of files) {
      this.checkCancelled();
      copyFileSync(join(ws.sourceDir(), name), join(ws.outputDir(), name));
      this.log(`  已生成: ${name}`);
    }
    this.log(`翻译完成: ${files.length} 个文件`);
  }

  async runAll() {
    const steps = [
      ['═══ 步骤 1/3: 爬取映射 ═══', () => this.fetchMapping(), '爬取失败'],
      ['═══ 步骤 2/3: 下载过滤器 ═══', () => this.download(false, ''), '下载失败'],
      ['═══ 步骤 3/3: 翻译过滤器 ═══', () => this.translate(), '翻译失败'],
    ];
    for (const [index, [banner, body, failure]] of steps.entries()) {
      if (index > 0) this.log('');
      this.log(banner);
      try {
        await body();
      } catch (err) {
        this.log(this.cancelled ? '⚠ 任务已取消' : `${failure}: ${err.message}`);
        return;
      }
    }
    this.log('');
    this.log('✓ 全部完成！');
  }
}
