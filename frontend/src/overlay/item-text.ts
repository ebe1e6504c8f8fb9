// The overlay's words about item text copied in the game; the backend reads it.

export function firstLine(text: string): string {
  return (text.split(/\r?\n/).find((line) => line.trim() !== '') ?? '').trim();
}

/** "Chaos Orb [Stackable Currency]": the status after a parse. */
export function parsedText(baseType: string, itemClass: string): string {
  return `已解析: ${baseType}${itemClass ? ` [${itemClass}]` : ''}`;
}
