// Entry point of the mapping manager page. The manager is not part of the
// page yet: opening shows its empty shell with the way back.
import { showPage } from '../router';
import { byId } from '../util/dom';
import { backToMain } from './back-to-main';

export function openMappingPage(): void {
  showPage('mapping');
}

export function initMappingPage(): void {
  byId('mapping-back').addEventListener('click', backToMain);
}
