// One page of the window is visible at a time; switching hides the others.
export type PageName = 'main' | 'editor' | 'mapping';

const PAGES: PageName[] = ['main', 'editor', 'mapping'];
let current: PageName = 'main';

export function showPage(name: PageName): void {
  for (const page of PAGES) {
    const el = document.getElementById(`page-${page}`);
    if (el) el.hidden = page !== name;
  }
  current = name;
}

export function currentPage(): PageName {
  return current;
}
