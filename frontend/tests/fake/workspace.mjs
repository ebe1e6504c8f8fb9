// The fake's view of a work directory: config.json, the filter folders and the
// status counts, kept on disk like the real program keeps them, so that tests
// can prepare a work directory and inspect it afterwards with either backend.
import { existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const DEFAULT_PROFILES = {
  poe1: { repo: 'QuellmarkDev/Quellmark-Filter', tag: 'latest', strictness: [0, 1, 2, 3, 4, 5, 6] },
  poe2: { repo: 'QuellmarkDev/Quellmark-Filter-for-PoE2', tag: 'main', strictness: [0, 1, 2, 3, 4, 5, 6] },
};

export const LEVEL_NAMES = ['0-SOFT', '1-REGULAR', '2-SEMI-STRICT', '3-STRICT', '4-VERY-STRICT', '5-UBER-STRICT', '6-UBER-PLUS-STRICT'];

export class Workspace {
  constructor(baseDir) {
    this.baseDir = baseDir;
  }

  loadConfig() {
    let raw = {};
    try {
      raw = JSON.parse(readFileSync(join(this.baseDir, 'config.json'), 'utf8'));
    } catch {
      raw = {};
    }
    const config = { ...raw };
    config.game_version = typeof raw.game_version === 'string' && raw.game_version ? raw.game_version : 'POE1';
    config.translation = { ...(raw.translation ?? {}) };
    if (!['cn', 'tw'].includes(config.translation.language)) config.translation.language = 'cn';
    config.profiles = { ...DEFAULT_PROFILES, ...(raw.profiles ?? {}) };
    config.game_dirs = { poe1: '', poe2: '', ...(raw.game_dirs ?? {}) };
    return config;
  }

  saveConfig(config) {
    writeFileSync(join(this.baseDir, 'config.json'), JSON.stringify(config, null, 2));
  }

  version() {
    return this.loadConfig().game_version === 'POE2' ? 'POE2' : 'POE1';
  }

  versionKey() {
    return this.version() === 'POE2' ? 'poe2' : 'poe1';
  }

  language() {
    return this.loadConfig().translation.language;
  }

  profile() {
    const config = this.loadConfig();
    return config.profiles[config.game_version.toLowerCase()] ?? config.profiles.poe1;
  }

  sourceDir() {
    return join(this.baseDir, 'source_filters', this.versionKey());
  }

  outputDir() {
    return join(this.baseDir, 'output', this.versionKey());
  }

  filterPrefix() {
    return this.version() === 'POE2' ? "Quellmark's filter 2" : "Quellmark's filter";
  }

  status() {
    const mappingDir = join(this.baseDir, 'mappings', this.versionKey(), this.language());
    mkdirSync(mappingDir, { recursive: true });
    const mappingFile = join(mappingDir, 'mapping.json');
    let mappingCount = 0;
    try {
      const map = JSON.parse(readFileSync(mappingFile, 'utf8'));
      if (map && typeof map === 'object' && !Array.isArray(map)) mappingCount = Object.keys(map).length;
    } catch {
      mappingCount = 0;
    }
    const annotation = join(this.baseDir, 'annotations', this.versionKey(), this.language(), 'filter_annotations.json');
    return {
      baseDir: this.baseDir,
      mappingCount,
      filterCount: countFilters(this.sourceDir()),
      outputCount: countFilters(this.outputDir()),
      hasConfig: existsSync(join(this.baseDir, 'config.json')),
      hasMapping: existsSync(mappingFile),
      hasAnnotation: existsSync(annotation),
    };
  }
}

/** Files (not folders) in a folder whose name ends in exactly ".filter". */
export function filterFiles(dir) {
  try {
    return readdirSync(dir)
      .filter((name) => name.endsWith('.filter') && statSync(join(dir, name)).isFile())
      .sort();
  } catch {
    return [];
  }
}

function countFilters(dir) {
  return filterFiles(dir).length;
}
