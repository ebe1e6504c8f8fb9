// The rule inspector: the right-hand pane that edits the rule of
// `inspectorTarget`. Not built yet: it draws nothing.
export function Inspector() {
  return null;
}
