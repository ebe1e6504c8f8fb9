// The editor's own category names (the backend's table, in Simplified
// script) as the chosen script writes them. Only what is shown changes: the
// page still selects a category by the table's name. Names the filter's tags
// give are already in the chosen script.
import { store } from '../../store';

const TRADITIONAL: Record<string, string> = {
  传奇: '傳奇',
  六连: '六連',
  制作: '製作',
  制作底材: '製作底材',
  劫盗: '劫盜',
  命运卡: '命運卡',
  圣油: '聖油',
  圣甲虫: '聖甲蟲',
  地图: '地圖',
  宝石: '寶石',
  异界影响: '異界影響',
  未切宝石: '未切寶石',
  枯萎地图: '枯萎地圖',
  珠宝: '珠寶',
  稀有鉴定: '稀有鑑定',
  符文与灵魂核心: '符文與靈魂核心',
  精华: '精華',
  练级: '練級',
  药剂: '藥劑',
  装备: '裝備',
  装饰规则: '裝飾規則',
  通货: '通貨',
  金币: '金幣',
  隐藏层: '隱藏層',
  其余全部: '其餘全部',
  未分类: '未分類',
};

/** The category's name in the chosen script. */
export function shownCategory(name: string): string {
  return store.language.value === 'tw' ? (TRADITIONAL[name] ?? name) : name;
}
