/**
 * Escapes a text for use inside markup or a double-quoted attribute. The
 * ampersand goes first so that the references added after it stay intact.
 */
export function escapeHtml(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}
