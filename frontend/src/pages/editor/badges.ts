// How a tier box marks its minimap icon and beam: a coloured symbol or dot.
import type { RuleStyle } from '../../generated/types';

const BADGE_COLOUR: Record<string, string> = {
  Red: '#f44',
  Green: '#4f4',
  Blue: '#44f',
  Brown: '#a52',
  White: '#fff',
  Yellow: '#ff0',
  Cyan: '#0ff',
  Grey: '#888',
  Orange: '#f80',
  Pink: '#f6c',
  Purple: '#a0f',
};

const SHAPE_SYMBOL: Record<string, string> = {
  Circle: '●',
  Diamond: '◆',
  Hexagon: '⬡',
  Square: '■',
  Star: '★',
  Triangle: '▲',
  Cross: '✚',
  Moon: '☽',
  Raindrop: '💧',
  Kite: '◇',
  Pentagon: '⬠',
  UpsideDownHouse: '⌂',
};

export function badgeColour(value: string): string {
  return BADGE_COLOUR[value] ?? '#888';
}

export function shapeSymbol(shape: string): string {
  return SHAPE_SYMBOL[shape] ?? '';
}

export interface Badges {
  icon: { shape: string; symbol: string; colour: string; title: string } | null;
  beam: { colour: string; title: string } | null;
}

export function badgesOf(style: RuleStyle): Badges {
  const icon =
    style.iconSize >= 0 && style.iconShape
      ? { shape: style.iconShape, symbol: shapeSymbol(style.iconShape), colour: badgeColour(style.iconColor), title: `图标: ${style.iconShape}` }
      : null;
  const beam = style.effectColor
    ? { colour: badgeColour(style.effectColor), title: `光柱: ${style.effectColor}${style.effectTemp ? ' (临时)' : ''}` }
    : null;
  return { icon, beam };
}

// The set's strictness levels, as its file names spell them.
const LEVELS = ['0-SOFT', '1-REGULAR', '2-SEMI-STRICT', '3-STRICT', '4-VERY-STRICT', '5-UBER-STRICT', '6-UBER-PLUS-STRICT'];

/**
 * The tier box's strictness badge of a rule tagged %H<n>. In the set's files
 * such a rule is shown up to level n and hidden from level n+1 on (a %H3
 * rule shows in 3-STRICT and hides in 4-VERY-STRICT), so the badge names the
 * first level that hides it. Tags past the last level (%H6 to %H9) hide it
 * in none of the set's files and get no badge.
 */
export function hideBadge(hideTier: number | null): { text: string; title: string } | null {
  if (hideTier === null || hideTier < 0) return null;
  const from = hideTier + 1;
  const level = LEVELS[from];
  if (!level) return null;
  return { text: `≥${from}隐`, title: `严格度 ${level} 及以上隐藏` };
}

/**
 * The sample text's size: the game's font sizes (18 to 45) scaled to what
 * fits a box header, so that bigger drops still look bigger.
 */
export function sampleFontPx(fontSize: number): number {
  const size = fontSize > 0 ? fontSize : 32;
  return Math.max(11, Math.min(20, Math.round(size * 0.45)));
}
