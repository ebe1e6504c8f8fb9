// Previews of the sixteen alert sounds. The game's own clips cannot ship with
// the program, so each number is a short chime synthesised here: its own
// pitch, note pattern and tone, so that numbers can be told apart by ear.

interface Chime {
  /** Semitones above A4 of each note, played one after another. */
  readonly notes: readonly number[];
  readonly wave: OscillatorType;
  /** Seconds between note starts. */
  readonly step: number;
}

// Pitches climb with the number; patterns and tones alternate so that
// neighbours differ in more than pitch.
const CHIMES: readonly Chime[] = [
  { notes: [0, 7], wave: 'sine', step: 0.12 },
  { notes: [2, 9], wave: 'triangle', step: 0.1 },
  { notes: [4, 11, 16], wave: 'sine', step: 0.08 },
  { notes: [5, 5], wave: 'triangle', step: 0.14 },
  { notes: [7, 12], wave: 'sine', step: 0.1 },
  { notes: [9, 4], wave: 'triangle', step: 0.12 },
  { notes: [11, 14, 18], wave: 'sine', step: 0.07 },
  { notes: [12], wave: 'triangle', step: 0.2 },
  { notes: [14, 19, 14], wave: 'sine', step: 0.09 },
  { notes: [16, 12, 9], wave: 'triangle', step: 0.08 },
  { notes: [17, 24], wave: 'sine', step: 0.15 },
  { notes: [19, 19, 19], wave: 'triangle', step: 0.07 },
  { notes: [21, 16], wave: 'sine', step: 0.11 },
  { notes: [23, 26, 30], wave: 'triangle', step: 0.06 },
  { notes: [24, 12], wave: 'sine', step: 0.16 },
  { notes: [26, 28, 31, 35], wave: 'sine', step: 0.06 },
];

const NOTE_SECONDS = 0.45;

let context: AudioContext | null = null;
let playing: GainNode | null = null;

/** Volume of the sound slider (0-300) as a gain: ÷ 300, at most 1. */
export function previewGain(volume: number): number {
  if (!Number.isFinite(volume)) volume = 200;
  return Math.max(0, Math.min(1, volume / 300));
}

export function stopAlertSound(): void {
  if (!playing) return;
  try {
    playing.gain.cancelScheduledValues(0);
    playing.gain.value = 0;
    playing.disconnect();
  } catch {
    // Already disconnected.
  }
  playing = null;
}

/** Plays alert sound `sound` (1-16) at the slider's `volume`; stops a preview still playing. */
export function playAlertSound(sound: number, volume: number): void {
  const chime = CHIMES[sound - 1];
  if (!chime) return;
  stopAlertSound();
  const gain = previewGain(volume);
  if (gain === 0) return;
  context ??= new AudioContext();
  const ctx = context;
  void ctx.resume();
  const out = ctx.createGain();
  out.gain.value = gain * 0.5;
  out.connect(ctx.destination);
  playing = out;
  const start = ctx.currentTime + 0.01;
  chime.notes.forEach((semitones, i) => {
    const at = start + i * chime.step;
    const osc = ctx.createOscillator();
    osc.type = chime.wave;
    osc.frequency.value = 440 * 2 ** (semitones / 12);
    const env = ctx.createGain();
    env.gain.setValueAtTime(0, at);
    env.gain.linearRampToValueAtTime(1, at + 0.01);
    env.gain.exponentialRampToValueAtTime(0.001, at + NOTE_SECONDS);
    osc.connect(env).connect(out);
    osc.start(at);
    osc.stop(at + NOTE_SECONDS + 0.02);
  });
}
