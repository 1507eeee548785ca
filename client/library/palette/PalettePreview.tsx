import { useTranslation } from 'react-i18next';
import { formatShortDate } from '../../core/i18n/format/dates';
import { dropFacts } from '../derive/facts';
import { platformName } from '../labels/viewLabel';
import { Thumbnail } from '../layouts/Thumbnail';
import { titleText } from '../layouts/titleText';
import { highlight, localPassage, placeLabel } from '../search';
import { Marked } from './Marked';
import { shownPassage, type DropFind } from './paletteEntries';
import { PassageText } from './PassageText';

const TAGS_SHOWN = 8;

/** The highlighted drop at a glance, or a tip on narrowing the search when none is. */
export function PalettePreview({ find, query }: { find: DropFind | null; query: string }) {
  const { t } = useTranslation('tessel');
  if (!find) {
    return (
      <aside
        className="palette-preview palette-preview--tip"
        aria-label={t('library.palette.preview')}
      >
        <p>{t('library.palette.tip')}</p>
      </aside>
    );
  }
  const { drop } = find;
  const title = titleText(drop, t);
  const passage = query ? shownPassage(find.hit, () => localPassage(drop, query)) : null;
  const where = dropFacts(drop).site ?? platformName(drop.platform, t);
  return (
    <aside className="palette-preview" aria-label={t('library.palette.preview')}>
      <div className="palette-preview__picture">
        <Thumbnail drop={drop} iconSize={28} />
      </div>
      <p className="palette-preview__title">
        <Marked text={title} ranges={highlight(title, query)} />
      </p>
      <p className="palette-preview__meta">
        {where} · {formatShortDate(drop.savedAt)}
      </p>
      {passage && (
        <div className="palette-preview__passage">
          <p className="palette-preview__place">{placeLabel(passage, t)}</p>
          <p className="palette-preview__snippet">
            <PassageText passage={passage} />
          </p>
        </div>
      )}
      {drop.summary && passage?.source !== 'summary' && (
        <p className="palette-preview__summary">{drop.summary}</p>
      )}
      {drop.tags.length > 0 && (
        <ul className="palette-preview__tags" aria-label={t('library.filters.fields.tag')}>
          {drop.tags.slice(0, TAGS_SHOWN).map((tag) => (
            <li key={tag}>#{tag}</li>
          ))}
        </ul>
      )}
    </aside>
  );
}
