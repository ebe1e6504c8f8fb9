// The colours and minimap shapes the game knows, with the labels and preview
// colours the inspector's choices and dots use.

export interface PaletteColour {
  readonly value: string;
  readonly label: string;
  readonly colour: string;
}

export const PALETTE: readonly PaletteColour[] = [
  { value: 'Red', label: '红', colour: '#e25555' },
  { value: 'Green', label: '绿', colour: '#44cc44' },
  { value: 'Blue', label: '蓝', colour: '#4488ff' },
  { value: 'Brown', label: '棕', colour: '#aa7744' },
  { value: 'White', label: '白', colour: '#eeeeee' },
  { value: 'Yellow', label: '黄', colour: '#ffdd33' },
  { value: 'Cyan', label: '青', colour: '#33cccc' },
  { value: 'Grey', label: '灰', colour: '#999999' },
  { value: 'Orange', label: '橙', colour: '#ff8833' },
  { value: 'Pink', label: '粉', colour: '#ff77cc' },
  { value: 'Purple', label: '紫', colour: '#bb44ee' },
];

export interface IconShape {
  readonly value: string;
  readonly label: string;
  readonly symbol: string;
}

export const SHAPES: readonly IconShape[] = [
  { value: 'Circle', label: '圆形', symbol: '●' },
  { value: 'Diamond', label: '菱形', symbol: '◆' },
  { value: 'Hexagon', label: '六边形', symbol: '⬡' },
  { value: 'Square', label: '方形', symbol: '■' },
  { value: 'Star', label: '星形', symbol: '★' },
  { value: 'Triangle', label: '三角形', symbol: '▲' },
  { value: 'Cross', label: '十字', symbol: '✚' },
  { value: 'Moon', label: '月亮', symbol: '☽' },
  { value: 'Raindrop', label: '水滴', symbol: '◈' },
  { value: 'Kite', label: '风筝', symbol: '◇' },
  { value: 'Pentagon', label: '五边形', symbol: '⬠' },
  { value: 'UpsideDownHouse', label: '倒屋', symbol: '⌂' },
];

/** The preview colour of a palette value; `fallback` for anything else (also ""). */
export function paletteColour(value: string, fallback = '#ffffff'): string {
  return PALETTE.find((c) => c.value === value)?.colour ?? fallback;
}

/** The preview symbol of a shape; `fallback` for an unknown one. */
export function shapeSymbol(shape: string, fallback = '●'): string {
  return SHAPES.find((s) => s.value === shape)?.symbol ?? fallback;
}

/** [r, g, b, a] (a 0-255) as the CSS colour the previews draw, alpha with two decimals. */
export function cssRgba(c: readonly number[]): string {
  const [r = 0, g = 0, b = 0, a = 255] = c;
  return `rgba(${r},${g},${b},${(a / 255).toFixed(2)})`;
}

export function toHex(c: readonly number[]): string {
  return '#' + c.slice(0, 3).map((v) => Math.max(0, Math.min(255, v | 0)).toString(16).padStart(2, '0')).join('');
}

/** "#rrggbb" as [r, g, b]; black for anything else. */
export function fromHex(hex: string): [number, number, number] {
  const m = /^#?([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex.trim());
  return m ? [parseInt(m[1], 16), parseInt(m[2], 16), parseInt(m[3], 16)] : [0, 0, 0];
}
