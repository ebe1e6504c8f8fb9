// The bound operations the main page uses, over the fake's work directory,
// dialog answers and task runner. Each entry lists its argument types so that
// malformed calls are refused as the real backend refuses them.
import { copyFileSync, existsSync, mkdirSync, readdirSync, statSync } from 'node:fs';
import { basename, join } from 'node:path';
import { filterFiles } from './workspace.mjs';

export function createOperations({ workspace, tasks, dialogs, log, home }) {
  const state = { overlayEnabled: false };

  const refuseWhileRunning = (what) => {
    if (tasks.running) throw new Error(`有任务正在执行中，请等待完成后再切换${what}`);
  };

  return {
    GetStatus: { args: [], run: () => workspace.status() },
    GetBaseDir: { args: [], run: () => workspace.baseDir },
    SelectWorkDir: {
      args: [],
      run: () => {
        const answer = dialogs.next();
        if (typeof answer === 'string' && answer) workspace.baseDir = answer;
        return workspace.baseDir;
      },
    },
    OpenOutputDir: {
      args: [],
      run: () => {
        mkdirSync(workspace.outputDir(), { recursive: true });
        return null;
      },
    },
    GetGameVersion: { args: [], run: () => workspace.loadConfig().game_version || 'POE1' },
    SetGameVersion: {
      args: ['string'],
      run: (version) => {
        if (version !== 'POE1' && version !== 'POE2') throw new Error(`无效的游戏版本: ${version}`);
        refuseWhileRunning('版本');
        const config = workspace.loadConfig();
        config.game_version = version;
        workspace.saveConfig(config);
        return null;
      },
    },
    GetLanguage: { args: [], run: () => workspace.language() },
    SetLanguage: {
      args: ['string'],
      run: (language) => {
        if (language !== 'cn' && language !== 'tw') throw new Error(`无效的语言: ${language}（仅支持 cn / tw）`);
        refuseWhileRunning('语言');
        const config = workspace.loadConfig();
        config.translation.language = language;
        workspace.saveConfig(config);
        return null;
      },
    },
    GetOverlayEnabled: { args: [], run: () => state.overlayEnabled },
    SetOverlayEnabled: {
      args: ['boolean'],
      run: (on) => {
        state.overlayEnabled = on;
        return null;
      },
    },
    RunAll: { args: [], run: () => tasks.start('all', () => tasks.runAll(), true) },
    DownloadFilters: {
      args: ['boolean', 'string'],
      run: (force, tag) => tasks.start('download', () => tasks.download(force, tag)),
    },
    FetchMapping: { args: ['boolean'], run: () => tasks.start('fetch', () => tasks.fetchMapping()) },
    TranslateFilters: { args: ['boolean'], run: () => tasks.start('translate', () => tasks.translate()) },
    IsRunning: { args: [], run: () => tasks.running },
    CancelRunning: {
      args: [],
      run: () => {
        tasks.cancel();
        return null;
      },
    },
    ImportLocalFilters: {
      args: [],
      run: () => {
        const answer = dialogs.next();
        const files = typeof answer === 'string' ? [answer] : answer;
        if (!Array.isArray(files) || files.length === 0) return null;
        mkdirSync(workspace.sourceDir(), { recursive: true });
        const imported = [];
        for (const file of files) {
          const name = basename(file);
          try {
            copyFileSync(file, join(workspace.sourceDir(), name));
            imported.push(name);
            log(`已导入: ${name}`);
          } catch (err) {
            log(`导入失败: ${name} → ${err.message}`);
          }
        }
        return imported;
      },
    },
    ExportToGame: {
      args: [],
      run: () => {
        const config = workspace.loadConfig();
        const key = workspace.versionKey();
        let target = config.game_dirs[key];
        if (!target) {
          const fallback = join(home, 'Documents', 'My Games', key === 'poe2' ? 'Path of Exile 2' : 'Path of Exile');
          if (existsSync(fallback) && statSync(fallback).isDirectory()) target = fallback;
        }
        if (!target) {
          const answer = dialogs.next();
          if (typeof answer !== 'string' || !answer) throw new Error('未选择游戏目录');
          target = answer;
        }
        try {
          readdirSync(workspace.outputDir());
        } catch (err) {
          throw new Error(`无法读取输出目录: ${err.message}`);
        }
        let copied = 0;
        for (const name of filterFiles(workspace.outputDir())) {
          try {
            copyFileSync(join(workspace.outputDir(), name), join(target, name));
            copied += 1;
          } catch (err) {
            log(`复制失败: ${name} → ${err.message}`);
          }
        }
        if (copied === 0) throw new Error('没有找到 .filter 文件可导出');
        const saved = workspace.loadConfig();
        saved.game_dirs[key] = target;
        workspace.saveConfig(saved);
        log(`已导出 ${copied} 个过滤器到: ${target}`);
        return target;
      },
    },
  };
}
