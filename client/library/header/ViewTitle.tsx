import { useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';

export interface TitleRename {
  /** What the field starts with: the name without any mark the title adds. */
  value: string;
  maxLength: number;
  /** The typed text, when it differs from `value` and is not blank. */
  onSave(text: string): void;
}

interface Props {
  label: string;
  rename?: TitleRename;
}

/** The view's name; a name that can be changed turns into a field on a click. */
export function ViewTitle({ label, rename }: Props) {
  const { t } = useTranslation('tessel');
  const [editing, setEditing] = useState(false);
  if (!rename) return <h1 className="view-header__label">{label}</h1>;
  if (!editing) {
    return (
      <h1 className="view-header__label">
        <button
          type="button"
          className="view-header__rename"
          title={t('library.header.clickToRename')}
          onClick={() => setEditing(true)}
        >
          {label}
        </button>
      </h1>
    );
  }
  return <TitleField rename={rename} onDone={() => setEditing(false)} />;
}

function TitleField({ rename, onDone }: { rename: TitleRename; onDone(): void }) {
  const { t } = useTranslation('tessel');
  const [text, setText] = useState(rename.value);
  const save = () => {
    onDone();
    if (text.trim() && text.trim() !== rename.value) rename.onSave(text.trim());
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      save();
    } else if (event.key === 'Escape') {
      // Escape leaves the field only: the view and its selection stay.
      event.preventDefault();
      event.stopPropagation();
      onDone();
    }
  };
  return (
    <input
      className="view-header__label view-header__field"
      aria-label={t('library.organise.name')}
      // The person clicked the name to change it.
      autoFocus
      maxLength={rename.maxLength}
      value={text}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={onKeyDown}
      onBlur={save}
    />
  );
}
