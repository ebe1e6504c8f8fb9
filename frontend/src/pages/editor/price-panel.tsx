// The price panel of the tier pane: the "价格排序" button and the panel that
// re-tiers a category by market prices. Not built yet: both draw nothing.
export interface PriceButtonProps {
  readonly category: string;
  readonly onOpen: () => void;
}

export function PriceButton(_props: PriceButtonProps) {
  return null;
}

export interface PricePanelProps {
  readonly category: string;
  readonly onClose: () => void;
  /** Reloads the tier list and the header after a sort was applied. */
  readonly onApplied: () => Promise<void>;
}

export function PricePanel(_props: PricePanelProps) {
  return null;
}
