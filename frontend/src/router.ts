// One page of the window is shown at a time. A page registers hooks: `enter`
// runs each time it is shown (to load what it shows), and `leave` is asked
// before another page replaces it and may refuse, e.g. after asking whether
// to drop unsaved changes.
import { store, type PageName } from './store';
import { toast } from './ui/toast';
import { errorText } from './util/dom';

export type { PageName } from './store';

export interface PageHooks {
  /** Runs after the page became visible. */
  enter?: () => void | Promise<void>;
  /** Answers whether the page may be left for `to`; false keeps it on show. */
  leave?: (to: PageName) => boolean | Promise<boolean>;
}

const pages = new Map<PageName, PageHooks>();
/** The page whose `enter` ran last; null until the first navigation. */
let entered: PageName | null = null;
let queue: Promise<unknown> = Promise.resolve();

export function registerPage(name: PageName, hooks: PageHooks): void {
  pages.set(name, hooks);
}

export function currentPage(): PageName {
  return store.page.value;
}

/**
 * Shows a page once the current one agrees to be left, then runs the new
 * page's `enter`. Navigations are taken one after the other, so a second
 * request waits for the answer to the first one's question. Resolves true when
 * `to` is on show.
 */
export function navigate(to: PageName): Promise<boolean> {
  const switched = queue.then(() => switchTo(to));
  queue = switched.catch(() => false);
  return switched.then(async (changed) => {
    if (changed) await enter(to);
    return entered === to;
  });
}

/** Resolves true when the page changed, false when it stayed. */
async function switchTo(to: PageName): Promise<boolean> {
  if (entered === to) return false;
  if (entered !== null) {
    const leave = pages.get(entered)?.leave;
    try {
      if (leave && !(await leave(to))) return false;
    } catch (err) {
      // A page that cannot tell whether it may be left keeps its work on show.
      toast(errorText(err), 'error');
      return false;
    }
  }
  store.page.value = to;
  entered = to;
  return true;
}

/** A page reports its own load failures; one that escapes still reaches the user. */
async function enter(name: PageName): Promise<void> {
  try {
    await pages.get(name)?.enter?.();
  } catch (err) {
    toast(errorText(err), 'error');
  }
}
