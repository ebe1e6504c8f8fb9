// The conditions the conditions tab can edit, and which of them each category
// offers in each game.
import type { ConditionEntry } from '../../../generated/types';

export type ConditionKind = 'number' | 'choice' | 'rarity' | 'bool';

export interface ConditionOption {
  readonly value: string;
  readonly label: string;
}

export interface ConditionDef {
  readonly key: string;
  readonly label: string;
  readonly kind: ConditionKind;
  readonly min?: number;
  readonly max?: number;
  readonly placeholder?: string;
  /** Choice rows: the values offered, the empty one first. */
  readonly options?: readonly ConditionOption[];
}

const num = (key: string, label: string, min: number, max: number, placeholder: string): ConditionDef => ({
  key,
  label,
  kind: 'number',
  min,
  max,
  placeholder,
});
const bool = (key: string, label: string): ConditionDef => ({ key, label, kind: 'bool' });

export const CATALOGUE: readonly ConditionDef[] = [
  num('ItemLevel', '物品等级', 1, 100, '84'),
  num('DropLevel', '掉落等级', 1, 100, '68'),
  num('Quality', '品质', 0, 30, '20'),
  num('Sockets', '插槽数', 0, 6, '6'),
  num('LinkedSockets', '连接数', 0, 6, '6'),
  num('MapTier', '地图阶级', 1, 16, '14'),
  num('WaystoneTier', '路石阶级', 1, 16, '14'),
  num('StackSize', '堆叠数量', 1, 9999, '10'),
  num('GemLevel', '宝石等级', 1, 21, '20'),
  {
    key: 'Rarity',
    label: '稀有度',
    kind: 'rarity',
    options: [
      { value: '', label: '默认' },
      { value: 'Normal', label: '普通' },
      { value: 'Magic', label: '魔法' },
      { value: 'Rare', label: '稀有' },
      { value: 'Unique', label: '传奇' },
    ],
  },
  {
    key: 'GemQualityType',
    label: '宝石品质类型',
    kind: 'choice',
    options: [
      { value: '', label: '默认' },
      { value: 'Superior', label: '精良' },
      { value: 'Divergent', label: '分歧' },
      { value: 'Anomalous', label: '异常' },
      { value: 'Phantasmal', label: '魅影' },
    ],
  },
  {
    key: 'HasInfluence',
    label: '有影响',
    kind: 'choice',
    options: [
      { value: '', label: '无' },
      { value: 'Shaper', label: '塑界者' },
      { value: 'Elder', label: '尊师' },
      { value: 'Crusader', label: '十字军' },
      { value: 'Hunter', label: '猎人' },
      { value: 'Redeemer', label: '救赎者' },
      { value: 'Warlord', label: '督军' },
    ],
  },
  bool('Corrupted', '已腐化'),
  bool('Mirrored', '复制品'),
  bool('Identified', '已鉴定'),
  bool('BlightedMap', '枯萎地图'),
  bool('Replica', '仿品'),
  bool('TransfiguredGem', '变化宝石'),
];

interface OfferRow {
  readonly categories: readonly string[];
  readonly keys: readonly string[];
}

const POE1_OFFERS: readonly OfferRow[] = [
  { categories: ['通货', '精华', '化石', '圣油', '裂片', '圣甲虫', '碎片', '命运卡', '收割', '金币'], keys: ['StackSize'] },
  { categories: ['地图', '枯萎地图'], keys: ['MapTier', 'WaystoneTier', 'Rarity', 'Corrupted', 'Identified', 'BlightedMap'] },
  { categories: ['宝石'], keys: ['GemLevel', 'Quality', 'GemQualityType', 'TransfiguredGem', 'Corrupted'] },
  {
    categories: ['装备', '练级', '制作', '制作底材', '底材'],
    keys: ['ItemLevel', 'Rarity', 'Quality', 'Sockets', 'LinkedSockets', 'Corrupted', 'Mirrored'],
  },
  { categories: ['传奇'], keys: ['ItemLevel', 'Rarity', 'Corrupted', 'Mirrored', 'Replica'] },
  { categories: ['珠宝', '稀有鉴定'], keys: ['ItemLevel', 'Rarity', 'Corrupted', 'Mirrored', 'Identified'] },
  { categories: ['异界影响'], keys: ['ItemLevel', 'Rarity', 'Corrupted', 'Mirrored', 'HasInfluence'] },
  { categories: ['六连'], keys: ['ItemLevel', 'Rarity', 'Quality', 'Sockets', 'LinkedSockets', 'Corrupted'] },
  { categories: ['劫盗'], keys: ['ItemLevel', 'Rarity', 'Corrupted'] },
  { categories: ['药剂'], keys: ['ItemLevel', 'Quality', 'Rarity'] },
];
const POE1_DEFAULT = ['ItemLevel', 'DropLevel', 'Quality', 'Rarity', 'Sockets', 'LinkedSockets', 'Corrupted', 'Mirrored'];

const POE2_OFFERS: readonly OfferRow[] = [
  { categories: ['界石'], keys: ['WaystoneTier', 'Rarity', 'Corrupted', 'Identified'] },
  { categories: ['通货', '金币', '符文与灵魂核心', '碎片', '命运卡'], keys: ['StackSize'] },
  { categories: ['未切宝石'], keys: ['GemLevel', 'Quality', 'Corrupted'] },
  { categories: ['传奇'], keys: ['ItemLevel', 'Rarity', 'Corrupted', 'Mirrored'] },
  { categories: ['药剂'], keys: ['ItemLevel', 'Quality', 'Rarity'] },
  { categories: ['制作底材'], keys: ['ItemLevel', 'Rarity', 'Quality', 'Corrupted'] },
  { categories: ['装备'], keys: ['ItemLevel', 'Rarity', 'Quality', 'Corrupted', 'Mirrored'] },
];
const POE2_DEFAULT = ['ItemLevel', 'DropLevel', 'Quality', 'Rarity', 'Corrupted', 'Mirrored'];

export function conditionDef(key: string): ConditionDef | undefined {
  return CATALOGUE.find((c) => c.key === key);
}

/** The keys the category offers in this game ("POE2", else the POE1 table). */
export function offeredKeys(category: string, gameVersion: string): readonly string[] {
  const [rows, fallback] = gameVersion === 'POE2' ? [POE2_OFFERS, POE2_DEFAULT] : [POE1_OFFERS, POE1_DEFAULT];
  return rows.find((r) => r.categories.includes(category))?.keys ?? fallback;
}

/**
 * The rows of the conditions tab: the category's keys, then the rule's other
 * conditions, keeping only keys of the catalogue, each once.
 */
export function conditionRows(
  category: string,
  gameVersion: string,
  ruleConditions: readonly ConditionEntry[] | undefined,
): ConditionDef[] {
  const keys = [...offeredKeys(category, gameVersion)];
  for (const c of ruleConditions ?? []) if (!keys.includes(c.key)) keys.push(c.key);
  return keys.flatMap((k) => conditionDef(k) ?? []);
}

export const KIND_GROUPS: readonly { kinds: readonly ConditionKind[]; title: string }[] = [
  { kinds: ['number'], title: '数值条件' },
  { kinds: ['rarity', 'choice'], title: '枚举条件' },
  { kinds: ['bool'], title: '布尔条件' },
];
