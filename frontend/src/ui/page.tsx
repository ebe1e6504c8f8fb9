// The frame every page shares: a full-window section shown while the router
// has it on show, and the header strip that also moves the window.
import type { ComponentChildren } from 'preact';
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
