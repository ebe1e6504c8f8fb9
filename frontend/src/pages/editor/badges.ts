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

/**
 * The sample text's size: the game's font sizes (18 to 45) scaled to what
 * fits a box header, so that bigger drops still look bigger.
 */
export function sampleFontPx(fontSize: number): number {
  const size = fontSize > 0 ? fontSize : 32;
  return Math.max(11, Math.min(20, Math.round(size * 0.45)));
}
