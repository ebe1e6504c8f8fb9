/** The element with this id; a missing one is a broken page, so it throws. */
export function byId<E extends HTMLElement = HTMLElement>(id: string): E {
  const el = document.getElementById(id);
  if (!el) throw new Error(`page element #${id} is missing`);
  return el as E;
}

/** The message of a rejection, as the backend worded it. */
export function errorText(err: unknown): string {
  return err instanceof Error ? err.message : String(err);
}
