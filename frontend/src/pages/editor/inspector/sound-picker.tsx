// The "提示音效" and "自定义音效" groups: built-in sound, volume, preview and a
// custom sound file.
import { useRef } from 'preact/hooks';
import { playAlertSound } from './alert-sounds';
import { inspector, updateCustomSound, updateSound } from './inspector-state';

const SOUNDS = Array.from({ length: 17 }, (_, n) => n);

/** The file name of a custom sound path, for either kind of slash. */
function fileName(path: string): string {
  // The rule holds the name in double quotes.
  const bare = path.replace(/^"(.*)"$/, '$1');
  return bare.split(/[\\/]/).pop() ?? bare;
}

export function SoundPicker() {
  const chosen = inspector.sound.value;
  const volume = inspector.volume.value;
  const choose = (n: number) => {
    inspector.sound.value = n;
    void updateSound(n, inspector.volume.value);
  };
  return (
    <section class="insp-section">
      <h4 class="insp-section-title">提示音效</h4>
      <div id="insp-sounds" class="insp-sound-grid">
        {SOUNDS.map((n) => (
          <button
            key={n}
            type="button"
            class={`insp-sound${n === chosen ? ' active' : ''}`}
            data-sound={n}
            aria-pressed={n === chosen}
            onClick={() => choose(n)}
          >
            {n === 0 ? '无' : n}
          </button>
        ))}
      </div>
      <div class="insp-volume-row">
        <button
          id="insp-play"
          type="button"
          class="btn btn-small"
          title="试听"
          disabled={chosen === 0}
          onClick={() => playAlertSound(inspector.sound.value, inspector.volume.value)}
        >
          ▶ 试听
        </button>
        <span class="insp-row-label">音量</span>
        <input
          id="insp-volume"
          type="range"
          aria-label="音量"
          min={0}
          max={300}
          value={volume}
          onInput={(e) => (inspector.volume.value = Number(e.currentTarget.value))}
          onChange={(e) => void updateSound(inspector.sound.value, Number(e.currentTarget.value))}
        />
        <span id="insp-volume-value" class="insp-alpha-value">
          {volume}
        </span>
      </div>
    </section>
  );
}

export function CustomSound() {
  const current = inspector.style.value?.customSound ?? '';
  const field = useRef<HTMLInputElement>(null);
  return (
    <section class="insp-section">
      <h4 class="insp-section-title">自定义音效</h4>
      <div class="insp-custom-row">
        <input
          key={inspector.styleVersion.value}
          id="insp-custom-sound"
          ref={field}
          type="text"
          class="insp-input"
          placeholder="音频文件路径…"
          defaultValue={current}
          onChange={(e) => void updateCustomSound(e.currentTarget.value.trim())}
        />
        <button
          id="insp-custom-clear"
          type="button"
          class="btn btn-small"
          title="清除"
          onClick={() => {
            if (field.current) field.current.value = '';
            void updateCustomSound('');
          }}
        >
          ✕
        </button>
      </div>
      {current && (
        <div id="insp-custom-name" class="insp-custom-name" title={current}>
          ♪ {fileName(current)}
        </div>
      )}
      <div class="insp-hint">设置后将覆盖内置提示音</div>
    </section>
  );
}
