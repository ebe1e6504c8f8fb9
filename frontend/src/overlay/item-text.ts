// Telling item text copied in the game from other text.

// The labels of the game's item header in its three client languages. The
// Simplified client spaces out the rarity label ("稀 有 度:") and the
// Traditional one names the class "物品種類:", so spaces are allowed.
const LABELS = [/Item Class:/, /Rarity:/, /物\s*品\s*[类類]\s*别\s*:/, /物\s*品\s*類\s*別\s*:/, /物\s*品\s*種\s*類\s*:/, /稀\s*有\s*度\s*:/];

export function isItemText(text: string): boolean {
  return LABELS.some((label) => label.test(text));
}

export function firstLine(text: string): string {
  return (text.split(/\r?\n/).find((line) => line.trim() !== '') ?? '').trim();
}

/** "Chaos Orb [Stackable Currency]": the status after a parse. */
export function parsedText(baseType: string, itemClass: string): string {
  return `已解析: ${baseType}${itemClass ? ` [${itemClass}]` : ''}`;
}
