import { Check, Minus, Plus } from 'lucide-react';
import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { Drop } from '../../core/model/drop';
import { useDropActions, type OfferedActions } from '../dropmenu/dropActions';
import { useDeferredCounts, useLibraryState } from '../LibraryContext';
import {
  creatableName,
  filterOptions,
  pickEffect,
  pickerOptions,
  type PickerKind,
  type PickerOption,
} from './pickerOptions';

interface Props {
  kind: PickerKind;
  ids: readonly string[];
  /** The find field takes the focus when the picker shows. */
  autoFocus?: boolean;
}

type Entry = { option: PickerOption } | { create: string };

/** Adds a project, category or tag to the drops, or takes it off them all. */
function applyPick(
  actions: OfferedActions,
  kind: PickerKind,
  ids: string[],
  option: PickerOption,
): void {
  const add = pickEffect(option) === 'add';
  if (kind === 'project') {
    (add ? actions.addToProject : actions.removeFromProject)?.(ids, option.key);
  } else if (kind === 'category') {
    (add ? actions.addToCategory : actions.removeFromCategory)?.(ids, option.key);
  } else {
    (add ? actions.addTagTo : actions.removeTagFrom)?.(ids, option.key);
  }
}

/** Makes a project, category or tag of the typed name and adds it to the drops. */
function applyCreate(actions: OfferedActions, kind: PickerKind, ids: string[], name: string) {
  if (kind === 'tag') {
    actions.addTagTo?.(ids, name);
  } else if (kind === 'category') {
    void actions.createCategory?.(name).then((slug) => {
      if (slug) actions.addToCategory?.(ids, slug);
    });
  } else {
    void actions.createProject?.(name).then((project) => {
      if (project) actions.addToProject?.(ids, project.id);
    });
  }
}

const isDrop = (drop: Drop | undefined): drop is Drop => drop !== undefined;

/**
 * A find field over the projects, categories or tags with their state over the targeted drops
 * (on, off, or on some of them); picking adds to all or, when all have it, takes it off.
 */
export function Picker({ kind, ids, autoFocus = true }: Props) {
  const { t } = useTranslation('tessel');
  const actions = useDropActions();
  const byId = useLibraryState((state) => state.byId);
  const projects = useLibraryState((state) => state.projects);
  const categories = useLibraryState((state) => state.categories);
  const tagUses = useDeferredCounts().tags;
  const [text, setText] = useState('');
  const [active, setActive] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const listId = useId();

  const drops = useMemo(() => ids.map((id) => byId.get(id)).filter(isDrop), [ids, byId]);
  const options = useMemo(
    () => pickerOptions(kind, { projects, categories, tagUses }, drops),
    [kind, projects, categories, tagUses, drops],
  );
  const shown = filterOptions(options, text);
  const created = creatableName(kind, options, text);
  const entries: Entry[] = [
    ...shown.map((option) => ({ option })),
    ...(created ? [{ create: created }] : []),
  ];
  const current = Math.min(active, entries.length - 1);
  const label = t(`library.pickers.find.${kind}`);

  // After the menu or dialog around it has placed the focus as it opened (and noted where the
  // focus was, to give it back).
  useEffect(() => {
    if (!autoFocus) return;
    const frame = requestAnimationFrame(() => input.current?.focus({ preventScroll: true }));
    return () => cancelAnimationFrame(frame);
  }, [autoFocus]);

  const choose = (entry: Entry | undefined) => {
    if (!entry) return;
    const targets = drops.map((drop) => drop.id);
    if ('option' in entry) {
      applyPick(actions, kind, targets, entry.option);
    } else {
      applyCreate(actions, kind, targets, entry.create);
      setText('');
      setActive(0);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    // The field's keys are its own: menus around it must not take letters or arrows.
    if (event.key === 'Escape' || event.key === 'Tab') return;
    event.stopPropagation();
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setActive(Math.max(0, Math.min(entries.length - 1, current + step)));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      choose(entries[current]);
    }
  };

  const optionId = (index: number) => `${listId}-${index}`;
  return (
    <div className="picker">
      <input
        ref={input}
        className="picker__find"
        type="text"
        role="combobox"
        aria-expanded={entries.length > 0}
        aria-controls={listId}
        aria-autocomplete="list"
        aria-activedescendant={entries.length > 0 ? optionId(current) : undefined}
        aria-label={label}
        placeholder={label}
        value={text}
        onChange={(event) => {
          setText(event.target.value);
          setActive(0);
        }}
        onKeyDown={onKeyDown}
      />
      {entries.length > 0 && (
        <ul className="picker__options" id={listId} role="listbox" aria-label={label}>
          {entries.map((entry, index) => (
            <li
              key={'option' in entry ? entry.option.key : '+'}
              id={optionId(index)}
              className="picker__option"
              role="option"
              aria-selected={index === current}
              aria-checked={
                'option' in entry
                  ? entry.option.state === 'mixed'
                    ? 'mixed'
                    : entry.option.state === 'on'
                  : undefined
              }
              data-state={'option' in entry ? entry.option.state : 'create'}
              // The field keeps the focus, so typing goes on after a pick.
              onMouseDown={(event) => event.preventDefault()}
              onMouseMove={() => index !== current && setActive(index)}
              onClick={() => choose(entry)}
            >
              <span className="picker__check" aria-hidden="true">
                {'create' in entry ? (
                  <Plus size={12} />
                ) : entry.option.state === 'on' ? (
                  <Check size={12} strokeWidth={3} />
                ) : entry.option.state === 'mixed' ? (
                  <Minus size={12} strokeWidth={3} />
                ) : null}
              </span>
              <span className="picker__label">
                {'create' in entry
                  ? t('library.pickers.create', { name: entry.create })
                  : kind === 'tag'
                    ? `#${entry.option.label}`
                    : entry.option.label}
              </span>
              {'option' in entry && entry.option.state === 'mixed' && (
                <span className="visually-hidden">{t('library.pickers.onSome')}</span>
              )}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
