// The world of the lookup tests: a real filter in the output folder, the
// name mappings of both scripts for the items of the real item texts used,
// and an empty game folder for exports.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { realdataDir } from './realdata.mjs';

export const FILTER = "Quellmark's filter - 3-STRICT.filter";

/** English → [Simplified, Traditional]. */
const NAMES = {
  'Chaos Orb': ['混沌石', '混沌石'],
  'Exalted Orb': ['崇高石', '崇高石'],
  'Vanguard Belt': ['先锋腰带', '先鋒腰帶'],
  'Dragonscale Boots': ['龙鳞长靴', '龍鱗長靴'],
  'Silk Gloves': ['丝绸手套', '絲綢手套'],
};

function mappingOf(script) {
  return Object.fromEntries(Object.entries(NAMES).map(([en, names]) => [en, names[script]]));
}

/** The mapping database of one script, as the scraper leaves it. */
export function mappingDb(entries) {
  const categories = {};
  for (const [category, items] of Object.entries(entries)) categories[category] = { items, count: Object.keys(items).length };
  return JSON.stringify({ meta: { total: 1 }, categories });
}

/** Backend options: the real filter, the mappings, and (unless `gameFolder` is false) the game folder. */
export function lookupWorld({ gameFolder = true } = {}) {
  const cn = mappingOf(0);
  return {
    files: {
      [`output/poe1/${FILTER}`]: readFileSync(join(realdataDir(), 'poe1', FILTER)),
      'mappings/poe1/cn/mapping.json': JSON.stringify(cn),
      'mappings/poe1/cn/mapping_db.json': mappingDb({ Stackable_Currency: { 'Chaos Orb': cn['Chaos Orb'], 'Exalted Orb': cn['Exalted Orb'] }, Belts: { 'Vanguard Belt': cn['Vanguard Belt'] }, Boots: { 'Dragonscale Boots': cn['Dragonscale Boots'] }, Gloves: { 'Silk Gloves': cn['Silk Gloves'] } }),
      'mappings/poe1/tw/mapping.json': JSON.stringify(mappingOf(1)),
    },
    outsideFiles: gameFolder ? { 'home/Documents/My Games/Path of Exile/': '' } : {},
  };
}

export function gameFolder(backend) {
  return join(backend.home, 'Documents', 'My Games', 'Path of Exile');
}

export function itemText(name) {
  return readFileSync(join(realdataDir(), 'item-text', name), 'utf8');
}
