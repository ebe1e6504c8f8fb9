// How the rule's item looks in the game: its colours, font size, beam dot and
// minimap icon, from the controls as they are (so colour edits show at once).
import { inspector } from './inspector-state';
import { cssRgba, paletteColour, shapeSymbol } from './palette';

export function PreviewBox() {
  const style = inspector.style.value;
  if (!style || !style.hasStyle) return null;
  const c = inspector.colours.value;
  const size = Math.min(45, inspector.fontSize.value || 32);
  const beam = style.effectColor ? paletteColour(style.effectColor) : '';
  const showIcon = style.iconShape !== '' && style.iconSize >= 0;
  return (
    <div id="insp-preview" class="insp-preview">
      <div
        class="insp-preview-item"
        style={{ color: cssRgba(c.text), background: cssRgba(c.bg), borderColor: cssRgba(c.border), fontSize: `${size}px` }}
      >
        {beam && <span class="insp-beam-dot" style={{ background: beam, boxShadow: `0 0 8px 2px ${beam}` }} title={`光柱: ${style.effectColor}`} />}
        {showIcon && (
          <span class="insp-preview-icon" style={{ color: paletteColour(style.iconColor) }} title={`图标: ${style.iconShape}`}>
            {shapeSymbol(style.iconShape)}
          </span>
        )}
        <span class="insp-preview-name">{style.baseTypes?.[0] ?? 'Item Name'}</span>
      </div>
    </div>
  );
}
