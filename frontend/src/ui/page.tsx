// The frame every page shares: a full-window section shown while the router
// has it on show, and the header strip that also moves the window.
import type { ComponentChildren } from 'preact';
import { navigate } from '../router';
import { store, type PageName } from '../store';

export function Page({ name, children }: { name: PageName; children: ComponentChildren }) {
  return (
    <section id={`page-${name}`} class="page" hidden={store.page.value !== name}>
      {children}
    </section>
  );
}

export function PageHeader({ children }: { children: ComponentChildren }) {
  return <header class="page-header drag-region">{children}</header>;
}

/** The header of a page opened from the main page: the way back and the page's title. */
export function SubpageHeader({ backId, title }: { backId: string; title: string }) {
  return (
    <PageHeader>
      <button id={backId} class="btn back-button" type="button" onClick={() => void navigate('main')}>
        ← 返回
      </button>
      <h1 class="page-title">{title}</h1>
    </PageHeader>
  );
}
