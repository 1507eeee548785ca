import { useState, type KeyboardEvent } from 'react';

interface Props {
  label: string;
  /** Called once, with the typed text, when Enter is pressed or the field is left. */
  onDone(text: string): void;
  onCancel(): void;
}

/** The inline field of a new project or category: Enter or leaving makes it, Escape does not. */
export function NewItemField({ label, onDone, onCancel }: Props) {
  const [text, setText] = useState('');
  const [finished, setFinished] = useState(false);
  const finish = (run: () => void) => {
    if (finished) return;
    setFinished(true);
    run();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      finish(() => onDone(text));
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      finish(onCancel);
    }
  };
  return (
    <input
      className="sidebar-row sidebar-row__field"
      aria-label={label}
      // The person opened the field to type in it.
      autoFocus
      value={text}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={onKeyDown}
      onBlur={() => finish(() => onDone(text))}
    />
  );
}
