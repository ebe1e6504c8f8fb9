// The price panel's chart: the category's priced items from dearest to
// cheapest on a log scale, one mark per item coloured by the tier it is in
// now, and the tier thresholds drawn across. Dragging a threshold line
// changes that threshold; the panel previews again when the drag ends.
import { useRef } from 'preact/hooks';
import type { PriceItem, TierThreshold } from '../../generated/types';

const W = 300;
const H = 190;
const PAD = { left: 34, right: 8, top: 8, bottom: 14 };
// Tier colours, T1 first; tiers past the list and items without a tier are grey.
const TIER_COLOURS = ['#ef5350', '#ffa726', '#ffee58', '#66bb6a', '#42a5f5', '#ab47bc', '#8d6e63'];
const NO_TIER = '#9e9e9e';

export const tierColour = (tier: number | null | undefined) =>
  tier != null && tier >= 1 && tier <= TIER_COLOURS.length ? TIER_COLOURS[tier - 1]! : NO_TIER;

export interface ChartItem {
  readonly name: string;
  readonly chaos: number;
  readonly tier: number | null;
}

/** The priced items of the category (those its tier list holds), dearest first. */
export function chartItems(prices: readonly PriceItem[], tierOf: ReadonlyMap<string, number | null>): ChartItem[] {
  return prices
    .filter((p) => tierOf.has(p.name.toLowerCase()) && p.chaosValue > 0)
    .map((p) => ({ name: p.name, chaos: p.chaosValue, tier: tierOf.get(p.name.toLowerCase()) ?? null }))
    .sort((a, b) => b.chaos - a.chaos);
}

/** Two significant digits: a dragged threshold reads as a price a player would type. */
function rounded(v: number): number {
  if (v <= 0) return 0;
  const p = 10 ** (Math.floor(Math.log10(v)) - 1);
  return Math.round(v / p) * p;
}

interface Props {
  readonly items: readonly ChartItem[];
  readonly thresholds: readonly TierThreshold[];
  readonly onDrag: (index: number, minChaos: number) => void;
  readonly onDragEnd: () => void;
}

export function PriceChart({ items, thresholds, onDrag, onDragEnd }: Props) {
  const svg = useRef<SVGSVGElement>(null);
  const values = [...items.map((i) => i.chaos), ...thresholds.map((t) => t.minChaos).filter((v) => v > 0)];
  const lo = Math.log10(Math.max(Math.min(...values, 1) / 1.5, 0.01));
  const hi = Math.log10(Math.max(...values, 1) * 1.5);
  const plotH = H - PAD.top - PAD.bottom;
  const y = (chaos: number) => PAD.top + ((hi - Math.log10(Math.max(chaos, 10 ** lo))) / (hi - lo)) * plotH;
  const chaosAt = (py: number) => 10 ** (hi - ((py - PAD.top) / plotH) * (hi - lo));
  const step = (W - PAD.left - PAD.right) / Math.max(items.length, 1);
  const ticks = [];
  for (let e = Math.ceil(lo); e <= Math.floor(hi); ++e) ticks.push(10 ** e);

  const drag = (index: number) => (e: PointerEvent) => {
    e.preventDefault();
    const el = e.currentTarget as Element;
    el.setPointerCapture(e.pointerId);
    const move = (m: PointerEvent) => {
      const box = svg.current?.getBoundingClientRect();
      if (!box) return;
      const py = ((m.clientY - box.top) / box.height) * H;
      onDrag(index, rounded(chaosAt(Math.min(Math.max(py, PAD.top), H - PAD.bottom))));
    };
    const end = () => {
      el.removeEventListener('pointermove', move as EventListener);
      el.removeEventListener('pointerup', end);
      el.removeEventListener('pointercancel', end);
      onDragEnd();
    };
    el.addEventListener('pointermove', move as EventListener);
    el.addEventListener('pointerup', end);
    el.addEventListener('pointercancel', end);
  };

  return (
    <svg id="price-chart" class="price-chart" ref={svg} viewBox={`0 0 ${W} ${H}`} role="img" aria-label="物品价格分布">
      {ticks.map((t) => (
        <g key={t} class="chart-tick">
          <line x1={PAD.left} x2={W - PAD.right} y1={y(t)} y2={y(t)} />
          <text x={PAD.left - 4} y={y(t) + 3} text-anchor="end">
            {t >= 1 ? `${t}c` : `${t}`}
          </text>
        </g>
      ))}
      {items.map((item, i) => (
        <circle
          key={item.name}
          class="chart-item"
          cx={PAD.left + step * (i + 0.5)}
          cy={y(item.chaos)}
          r={Math.max(1.5, Math.min(3, step / 2))}
          fill={tierColour(item.tier)}
          data-name={item.name}
          data-tier={item.tier ?? ''}
        >
          <title>{`${item.name}：${item.chaos}c（现为 ${item.tier == null ? '无层级' : 'T' + item.tier}）`}</title>
        </circle>
      ))}
      {thresholds.map((t, i) =>
        t.minChaos > 0 ? (
          <g key={t.tierNum + ':' + i} class="chart-threshold" data-tier={t.tierNum} data-min={t.minChaos} onPointerDown={drag(i)}>
            <line class="chart-threshold-hit" x1={PAD.left} x2={W - PAD.right} y1={y(t.minChaos)} y2={y(t.minChaos)} />
            <line class="chart-threshold-line" x1={PAD.left} x2={W - PAD.right} y1={y(t.minChaos)} y2={y(t.minChaos)} stroke={tierColour(t.tierNum)} />
            <text x={W - PAD.right - 2} y={y(t.minChaos) - 3} text-anchor="end" style={{ fill: tierColour(t.tierNum) }}>
              {`T${t.tierNum} ≥ ${t.minChaos}c`}
            </text>
          </g>
        ) : null,
      )}
    </svg>
  );
}
