// Page-wide state shared by the main page and the later pages. It lives only
// in script variables, so a reload starts afresh.

export const pageState = {
  /** Set while a task that this page started runs; cleared on "done" or a refused start. */
  running: false,
  /** Last answer of GetGameVersion; the editor and inspector choose tables by it. */
  gameVersion: 'POE1',
  /** Set while a version switch is under way so that a status refresh leaves the selector alone. */
  versionSwitching: false,
  /** Mirrors GetOverlayEnabled: whether clipboard lookup is on. */
  overlayEnabled: false,
};
