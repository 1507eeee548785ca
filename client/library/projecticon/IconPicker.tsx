import { Popover, Tabs } from 'radix-ui';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Project } from '../../core/model/library';
import { isIconReference, PROJECT_COLORS } from '../../core/model/projectRules';
import type { ProjectFields } from '../changes/projectChanges';
import { loadEmoji } from './emojiSet';
import { IconGrid } from './IconGrid';
import { iconLabel, searchIcons } from './iconSearch';
import { loadedIconSet, loadIconSet } from './iconSet';
import { IconDrawing } from './ProjectIcon';
import { colorStyle, DEFAULT_CUSTOM_COLOR } from './projectColor';
import { useLoaded } from './useLoaded';

interface Props {
  /** Gone from the library, the picker closes. */
  project: Project | undefined;
  /** Where to find the row the picker stands beside. */
  anchor: string;
  onChange(fields: ProjectFields): void;
  onClose(): void;
}

const PHOSPHOR = 'ph:';

/** "Icon": a project's icon from the set or an emoji, and its colour, each applied at once. */
export function IconPicker({ project, anchor, onChange, onClose }: Props) {
  const { t } = useTranslation('tessel');
  const emoji = !!project?.icon && !isIconReference(project.icon);
  const [tab, setTab] = useState(emoji ? 'emoji' : 'icons');
  // Measured whenever the popover places itself, so it follows the row as the sidebar moves.
  const anchorRef = useMemo(
    () => ({
      current: {
        getBoundingClientRect: () =>
          document.querySelector(anchor)?.getBoundingClientRect() ?? new DOMRect(),
      },
    }),
    [anchor],
  );
  if (!project) return null;
  const base = 'library.iconPicker';
  return (
    <Popover.Root open onOpenChange={(open) => !open && onClose()}>
      <Popover.Anchor virtualRef={anchorRef} />
      <Popover.Portal>
        <Popover.Content
          className="icon-picker"
          side="right"
          align="start"
          sideOffset={6}
          collisionPadding={8}
          aria-label={t(`${base}.title`)}
          onCloseAutoFocus={(event) => {
            // Back to the row's menu button, the way the picker was opened.
            event.preventDefault();
            document
              .querySelector(anchor)
              ?.querySelector<HTMLElement>('.sidebar-row__menu')
              ?.focus();
          }}
        >
          <Tabs.Root value={tab} onValueChange={setTab}>
            <div className="icon-picker__head">
              <Tabs.List className="segmented" aria-label={t(`${base}.title`)}>
                <Tabs.Trigger className="segmented__item" value="icons">
                  {t(`${base}.icons`)}
                </Tabs.Trigger>
                <Tabs.Trigger className="segmented__item" value="emoji">
                  {t(`${base}.emoji`)}
                </Tabs.Trigger>
              </Tabs.List>
              <button
                type="button"
                className="toolbar-button"
                onClick={() => onChange({ icon: null })}
              >
                {t(`${base}.remove`)}
              </button>
            </div>
            <Tabs.Content value="icons" className="icon-picker__tab">
              <IconsTab project={project} onChange={onChange} />
            </Tabs.Content>
            <Tabs.Content value="emoji" className="icon-picker__tab">
              <EmojiTab project={project} onChange={onChange} />
            </Tabs.Content>
          </Tabs.Root>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}

interface TabProps {
  project: Project;
  onChange(fields: ProjectFields): void;
}

function IconsTab({ project, onChange }: TabProps) {
  const { t } = useTranslation('tessel');
  const base = 'library.iconPicker';
  const set = useLoaded(loadIconSet, loadedIconSet());
  const [query, setQuery] = useState('');
  const names = useMemo(() => (set ? searchIcons(set, query) : []), [set, query]);
  const current = project.icon?.startsWith(PHOSPHOR) ? project.icon.slice(PHOSPHOR.length) : null;
  return (
    <>
      <input
        className="icon-picker__search"
        type="search"
        aria-label={t(`${base}.search`)}
        placeholder={t(`${base}.search`)}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      <ColorRow color={project.color} onColor={(color) => onChange({ color })} />
      {!set ? (
        <p className="icon-picker__note">{t(`${base}.loading`)}</p>
      ) : names.length === 0 ? (
        <p className="icon-picker__note">{t(`${base}.noMatch`)}</p>
      ) : (
        <div style={colorStyle(project.color)}>
          <IconGrid
            label={t(`${base}.icons`)}
            names={names}
            labelOf={iconLabel}
            draw={(name) => <IconDrawing body={set.body(name) ?? ''} size={20} />}
            current={current}
            onPick={(name) => onChange({ icon: `${PHOSPHOR}${name}` })}
          />
        </div>
      )}
    </>
  );
}

function EmojiTab({ project, onChange }: TabProps) {
  const { t, i18n } = useTranslation('tessel');
  const base = 'library.iconPicker';
  const language = i18n.language;
  const load = useMemo(() => () => loadEmoji(language), [language]);
  const set = useLoaded(load, null);
  const [query, setQuery] = useState('');
  const names = useMemo(() => (set ? searchIcons(set, query) : []), [set, query]);
  return (
    <>
      <input
        className="icon-picker__search"
        type="search"
        aria-label={t(`${base}.searchEmoji`)}
        placeholder={t(`${base}.searchEmoji`)}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      {!set ? (
        <p className="icon-picker__note">{t(`${base}.loading`)}</p>
      ) : names.length === 0 ? (
        <p className="icon-picker__note">{t(`${base}.noEmoji`)}</p>
      ) : (
        <IconGrid
          label={t(`${base}.emoji`)}
          names={names}
          labelOf={set.label}
          draw={(emoji) => <span className="icon-grid__emoji">{emoji}</span>}
          current={project.icon}
          onPick={(emoji) => onChange({ icon: emoji })}
        />
      )}
    </>
  );
}

interface ColorProps {
  color: string | null;
  onColor(color: string): void;
}

/** The nine presets and a chooser of any colour. */
function ColorRow({ color, onColor }: ColorProps) {
  const { t } = useTranslation('tessel');
  const base = 'library.iconPicker';
  const chooser = useRef<HTMLInputElement>(null);
  const custom = color?.startsWith('#') ? color : DEFAULT_CUSTOM_COLOR;
  // The chooser's own "change" comes once the person has settled on a colour; each input
  // event on the way would be a write.
  useEffect(() => {
    const input = chooser.current;
    if (!input) return;
    const settle = () => onColor(input.value.toLowerCase());
    input.addEventListener('change', settle);
    return () => input.removeEventListener('change', settle);
  }, [onColor]);
  return (
    <div className="icon-picker__colors" role="group" aria-label={t(`${base}.color`)}>
      {PROJECT_COLORS.map((preset) => (
        <button
          key={preset}
          type="button"
          className="icon-picker__swatch"
          style={{ background: `var(--project-${preset})` }}
          aria-label={t(`${base}.colors.${preset}`)}
          title={t(`${base}.colors.${preset}`)}
          aria-pressed={color === preset}
          onClick={() => onColor(preset)}
        />
      ))}
      <input
        ref={chooser}
        className="icon-picker__custom"
        type="color"
        aria-label={t(`${base}.customColor`)}
        title={t(`${base}.customColor`)}
        defaultValue={custom}
      />
    </div>
  );
}
