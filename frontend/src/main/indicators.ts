// Controls of the main page and the drawer that other modules set: the
// version and language selectors, the overlay button, the drawer's buttons.
import { byId } from '../util/dom';

export function showGameVersion(version: string): void {
  byId<HTMLSelectElement>('game-version').value = version;
}

/** Shows the language the backend confirmed; a refused change returns to it. */
export function showLanguage(language: string): void {
  const select = byId<HTMLSelectElement>('language');
  select.value = language;
  select.dataset.confirmed = language;
}

export function showOverlayActive(on: boolean): void {
  byId('btn-overlay').classList.toggle('active', on);
}

/** Disables or enables every action button of the settings drawer. */
export function setDrawerButtonsEnabled(enabled: boolean): void {
  for (const button of byId('drawer-actions').querySelectorAll('button')) button.disabled = !enabled;
}
