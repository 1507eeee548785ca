import { Folder, Hash, History, Layers, Plus, Sparkles, Upload, X } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { PlatformIcon } from '../icons/PlatformIcon';
import { platformName } from '../labels/viewLabel';
import { DropOption } from './DropOption';
import type { JumpTarget } from './paletteEntries';
import type { PaletteOption, PaletteView } from './paletteOptions';
import type { TFunction } from 'i18next';

interface Props {
  id: string;
  view: PaletteView;
  query: string;
  highlighted: string | null;
  onHover(key: string): void;
  onChoose(option: PaletteOption): void;
}

function jumpName(target: JumpTarget, t: TFunction<'tessel'>): string {
  switch (target.kind) {
    case 'project':
      return target.project.name;
    case 'category':
      return target.category.name;
    case 'platform':
      return platformName(target.platform, t);
    case 'tag':
      return `#${target.tag}`;
  }
}

function JumpIcon({ target }: { target: JumpTarget }) {
  if (target.kind === 'platform') return <PlatformIcon platform={target.platform} />;
  if (target.kind === 'tag') return <Hash size={16} aria-hidden="true" />;
  if (target.kind === 'project') return <Folder size={16} aria-hidden="true" />;
  return <Layers size={16} aria-hidden="true" />;
}

const ACTION_ICONS = { newProject: Plus, importBookmarks: Upload, askAi: Sparkles };

/** What a row shows. */
function OptionContent({ option, query }: { option: PaletteOption; query: string }) {
  const { t } = useTranslation('tessel');
  switch (option.kind) {
    case 'drop':
      return <DropOption find={option.find} query={query} t={t} />;
    case 'showAll':
      return <span className="palette-option__label">{t('library.palette.showAll')}</span>;
    case 'jump':
      return (
        <>
          <JumpIcon target={option.target} />
          <span className="palette-option__label">{jumpName(option.target, t)}</span>
          <span className="palette-option__kind">
            {t(`library.palette.jump.${option.target.kind}`)}
          </span>
        </>
      );
    case 'recentSearch':
      return (
        <>
          <History size={16} aria-hidden="true" />
          <span className="palette-option__label">{option.text}</span>
        </>
      );
    case 'forgetSearch':
      return <X size={14} aria-hidden="true" />;
    case 'action': {
      const Icon = ACTION_ICONS[option.action];
      const named = query !== '' && option.action !== 'importBookmarks';
      return (
        <>
          <Icon size={16} aria-hidden="true" />
          <span className="palette-option__label">
            {named
              ? t(
                  `library.palette.${option.action}${option.action === 'askAi' ? 'About' : 'Named'}`,
                  { query },
                )
              : t(`library.palette.${option.action}`)}
          </span>
        </>
      );
    }
  }
}

/** The palette's rows, group by group, as one list box the input walks with the arrow keys. */
export function PaletteList({ id, view, query, highlighted, onHover, onChoose }: Props) {
  const { t } = useTranslation('tessel');
  const row = (option: PaletteOption) => {
    const disabled = option.kind === 'action' && !option.enabled;
    return (
      <div
        key={option.key}
        id={`${id}-${option.key}`}
        role="option"
        className={`palette-option palette-option--${option.kind}`}
        aria-selected={option.key === highlighted}
        aria-disabled={disabled || undefined}
        aria-label={
          option.kind === 'forgetSearch'
            ? t('library.palette.forget', { query: option.text })
            : undefined
        }
        // The focus stays in the input: the row is chosen, not focused.
        onMouseDown={(event) => event.preventDefault()}
        onMouseMove={() => !disabled && option.key !== highlighted && onHover(option.key)}
        onClick={() => onChoose(option)}
      >
        <OptionContent option={option} query={query} />
      </div>
    );
  };
  return (
    <div className="palette-list">
      <p className="palette-list__message" role="status">
        {view.message && t(`library.palette.${view.message}`)}
      </p>
      <div id={id} role="listbox" aria-label={t('library.palette.results')}>
        {view.groups.map((group) => (
          <div
            key={group.name}
            role="group"
            className="palette-group"
            aria-labelledby={`${id}-group-${group.name}`}
          >
            <div
              id={`${id}-group-${group.name}`}
              className="palette-group__label"
              role="presentation"
            >
              {t(`library.palette.groups.${group.name}`)}
            </div>
            {group.name === 'recentSearches'
              ? pairs(group.options).map(([search, forget]) => (
                  <div key={search.key} className="palette-pair" role="none">
                    {row(search)}
                    {forget && row(forget)}
                  </div>
                ))
              : group.options.map(row)}
          </div>
        ))}
      </div>
    </div>
  );
}

function pairs<T>(list: readonly T[]): [T, T | undefined][] {
  const result: [T, T | undefined][] = [];
  for (let at = 0; at < list.length; at += 2) result.push([list[at] as T, list[at + 1]]);
  return result;
}
