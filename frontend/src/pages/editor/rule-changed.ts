// The backend refuses an edit whose rule index no longer holds the rule the
// page read there: another edit (a duplicate, a delete, the overlay's
// one-click action) shifted the rules in between. The player is told, and
// the page reads everything again, so that a retry addresses the rule where
// it now is (the inspector follows its rule by ID).
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import { editorHooks } from './editor-bus';

export const RULE_CHANGED = '规则已变化，请刷新后重试';

export function isRuleChanged(err: unknown): boolean {
  return errorText(err).includes(RULE_CHANGED);
}

/** Reports a failed edit as `failure` and the reason; after that refusal, reads the page again. */
export async function editFailed(failure: string, err: unknown): Promise<void> {
  toast(failure + errorText(err), 'error');
  if (isRuleChanged(err)) await editorHooks.refreshAll();
}
