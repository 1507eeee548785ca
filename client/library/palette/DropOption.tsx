import { Archive } from 'lucide-react';
import { memo } from 'react';
import type { TFunction } from 'i18next';
import { formatShortDate } from '../../core/i18n/format/dates';
import { dropFacts } from '../derive/facts';
import { TypeIcon } from '../icons/TypeIcon';
import { titleText } from '../layouts/titleText';
import { highlight, localPassage } from '../search';
import { Marked } from './Marked';
import { shownPassage, type DropFind } from './paletteEntries';
import { PassageText } from './PassageText';

interface Props {
  find: DropFind;
  query: string;
  t: TFunction<'tessel'>;
}

/** A drop in the palette: its type, title with the query's words marked, site, date and passage. */
export const DropOption = memo(function DropOption({ find, query, t }: Props) {
  const { drop } = find;
  const facts = dropFacts(drop);
  const title = titleText(drop, t);
  const passage = query ? shownPassage(find.hit, () => localPassage(drop, query)) : null;
  return (
    <>
      <span className="palette-drop__icon" aria-hidden="true">
        <TypeIcon type={facts.type} size={16} />
      </span>
      <span className="palette-drop__body">
        <span className="palette-drop__line">
          <span className="palette-drop__title">
            <Marked text={title} ranges={highlight(title, query)} />
          </span>
          {facts.site && <span className="palette-drop__site">{facts.site}</span>}
          {drop.archived && (
            <Archive
              className="palette-drop__archived"
              size={13}
              role="img"
              aria-label={t('library.list.archived')}
            />
          )}
          <span className="palette-drop__date">{formatShortDate(drop.savedAt)}</span>
        </span>
        {passage && (
          <span className="palette-drop__passage">
            <PassageText passage={passage} />
          </span>
        )}
      </span>
    </>
  );
});
