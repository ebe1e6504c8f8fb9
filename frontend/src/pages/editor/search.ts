// The toolbar search: rules whose text matches, each shown as an entry of
// its own with the items of its style.
import * as backend from '../../generated/backend';
import type { EditorRule, RuleStyle } from '../../generated/types';
import { toast } from '../../ui/toast';
import type { TierEntry } from './editor-state';

/** Runs the search; null after a failure (already reported). */
export async function searchEntries(text: string): Promise<TierEntry[] | null> {
  try {
    const hits = (await backend.EditorSearch(text)) ?? [];
    const styles = await Promise.all(hits.map((hit) => backend.EditorGetRuleStyle(hit.index)));
    return hits.map((hit, i) => entryOfHit(hit, styles[i]!));
  } catch {
    toast('搜索失败', 'error');
    return null;
  }
}

function entryOfHit(hit: EditorRule, style: RuleStyle): TierEntry {
  const names = style.baseTypes ?? [];
  const raw = style.rawBaseTypes ?? [];
  const items = names.map((name, i) => ({ name, ruleIndex: hit.index, ruleId: hit.id, en: raw[i] !== undefined && raw[i] !== name ? raw[i]! : '' }));
  return {
    id: hit.id,
    tierNum: hit.tierNum,
    tierCn: hit.tierCn,
    tier: hit.tier,
    state: hit.state,
    ruleIndex: hit.index,
    ruleIndices: [hit.index],
    ruleIds: [hit.id],
    items,
    itemCount: items.length,
    previewBg: hit.previewBg,
    previewBorder: hit.previewBorder,
    previewText: hit.previewText,
    style,
    displayTier: hit.displayTier,
    hideTier: hit.hideTier,
    typeCn: hit.typeCn,
  };
}

/** Whether a chip's name matches the search text (already lower-cased). */
export function chipMatches(name: string, lowered: string): boolean {
  return lowered !== '' && name.toLowerCase().includes(lowered);
}
