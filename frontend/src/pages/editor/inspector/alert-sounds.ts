// Previews of the sixteen alert sounds, from the clips the page ships
// (/sounds, made by scripts/gen-sounds.sh, since the game's own cannot ship).

let playing: HTMLAudioElement | null = null;

/** Volume of the sound slider (0-300) as the clip's volume: ÷ 300, at most 1; 200 when unreadable. */
export function previewGain(volume: number): number {
  if (!Number.isFinite(volume)) volume = 200;
  return Math.max(0, Math.min(1, volume / 300));
}

export function stopAlertSound(): void {
  playing?.pause();
  playing = null;
}

/** Plays alert sound `sound` (1-16) at the slider's `volume`, stopping a preview still playing; 0 plays nothing. */
export function playAlertSound(sound: number, volume: number): void {
  if (!Number.isInteger(sound) || sound < 1 || sound > 16) return;
  stopAlertSound();
  const audio = new Audio(`/sounds/AlertSound_${sound}.mp3`);
  audio.volume = previewGain(volume);
  playing = audio;
  audio.play().catch(() => {
    // A preview that cannot play (no audio device) is not worth a notice.
  });
}
