// A selector for a setting the backend owns. It shows the user's pick while
// the backend applies it, and the confirmed value again when it refused.
import { useSignal } from '@preact/signals';
import { Fragment } from 'preact';
import { useEffect } from 'preact/hooks';

interface ChoiceSelectProps {
  id: string;
  class?: string;
  options: readonly (readonly [value: string, label: string])[];
  /** The value the backend confirmed. */
  value: string;
  /** Applies a pick; resolves false when the backend refused it. */
  onPick: (value: string) => Promise<boolean>;
}

export function ChoiceSelect({ id, class: className, options, value, onPick }: ChoiceSelectProps) {
  const picked = useSignal<string | null>(null);
  // A newly confirmed value replaces whatever was picked before it.
  useEffect(() => {
    picked.value = null;
  }, [value]);

  const change = async (event: Event) => {
    const choice = (event.currentTarget as HTMLSelectElement).value;
    picked.value = choice;
    if (!(await onPick(choice)) && picked.peek() === choice) picked.value = null;
  };

  return (
    <select id={id} class={className} value={picked.value ?? value} onChange={change}>
      {options.map(([v, label], i) => (
        // Spaced as written markup would be, so the selector's text lists its options apart.
        <Fragment key={v}>
          {i > 0 && ' '}
          <option value={v}>{label}</option>
        </Fragment>
      ))}
    </select>
  );
}
