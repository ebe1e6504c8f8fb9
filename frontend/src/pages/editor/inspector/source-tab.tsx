// The "源码" tab: the rule's text, editable as a whole.
import { useEffect, useState } from 'preact/hooks';
import * as api from '../../../generated/backend';
import { toast } from '../../../ui/toast';
import { errorText } from '../../../util/dom';
import { editFailed } from '../rule-changed';
import { currentTarget, reread } from './inspector-state';

export function SourceTab({ ruleIndex }: { ruleIndex: number }) {
  const [text, setText] = useState('');
  const [busy, setBusy] = useState(true);
  // Why the last save was refused ("第 3 行: …"): the text stays for the
  // player to fix, with the reason beside it until the next change.
  const [refusal, setRefusal] = useState('');
  useEffect(() => {
    let live = true;
    setBusy(true);
    setRefusal('');
    api.EditorGetRuleSource(ruleIndex).then(
      (source) => live && setText(source),
      (err) => live && setText('# 源码获取失败: ' + errorText(err)),
    ).finally(() => live && setBusy(false));
    return () => {
      live = false;
    };
  }, [ruleIndex]);

  const save = async () => {
    const target = currentTarget();
    if (!target) return;
    try {
      await api.EditorUpdateRuleSource(target.ruleIndex, text, target.entry.id);
    } catch (err) {
      setRefusal(errorText(err));
      await editFailed('保存源码失败: ', err);
      return;
    }
    setRefusal('');
    toast('源码已保存', 'success');
    await reread();
  };

  return (
    <div id="insp-tab-source" class="insp-tab-body insp-source">
      <textarea
        id="insp-source"
        class="insp-source-text"
        spellcheck={false}
        placeholder="# 无内容"
        value={text}
        disabled={busy}
        onInput={(e) => {
          setText(e.currentTarget.value);
          setRefusal('');
        }}
      />
      {refusal && (
        <div id="insp-source-error" class="insp-source-error" role="alert">
          {refusal}
        </div>
      )}
      <button id="insp-source-save" type="button" class="btn btn-primary" disabled={busy} onClick={() => void save()}>
        保存
      </button>
    </div>
  );
}
