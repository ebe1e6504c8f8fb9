// The "外观" tab: the three colours and the font size.
import { ColourRow } from './colour-row';
import { inspector, setFontSize } from './inspector-state';

export function StyleTab() {
  const size = inspector.fontSize.value;
  return (
    <div id="insp-tab-style" class="insp-tab-body">
      <section class="insp-section">
        <h4 class="insp-section-title">颜色</h4>
        <ColourRow kind="text" />
        <ColourRow kind="bg" />
        <ColourRow kind="border" />
      </section>
      <section class="insp-section">
        <h4 class="insp-section-title">
          字号 <span id="insp-font-value" class="insp-font-value">{size}px</span>
        </h4>
        <input
          id="insp-font"
          type="range"
          class="insp-font-slider"
          aria-label="字号"
          min={18}
          max={45}
          value={size}
          onInput={(e) => setFontSize(Number(e.currentTarget.value))}
        />
        <div class="insp-font-marks">
          <span>18</span>
          <span>32</span>
          <span>45</span>
        </div>
      </section>
    </div>
  );
}
