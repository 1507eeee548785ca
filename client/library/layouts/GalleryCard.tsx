import { Check, ExternalLink, Star } from 'lucide-react';
import { memo } from 'react';
import type { TFunction } from 'i18next';
import { formatListTime } from '../../core/i18n/format/dates';
import type { Drop } from '../../core/model/drop';
import { authorLabel } from '../../core/model/labels';
import { openOriginal, originalLink } from '../actions/openOriginal';
import { dropFacts } from '../derive/facts';
import { DropMenuButton } from '../dropmenu/DropMenuButton';
import { PlatformIcon } from '../icons/PlatformIcon';
import { useLibrary } from '../LibraryContext';
import type { CardFields } from '../prefs/viewPrefs';
import { titleText } from './titleText';
import { FavoriteToggle } from './FavoriteToggle';
import { Thumbnail } from './Thumbnail';
import { useDropPointer } from './useDropPointer';

const TAGS_SHOWN = 3;

interface Props {
  drop: Drop;
  card: CardFields;
  now: number;
  selected: boolean;
  active: boolean;
  activeTags: readonly string[];
  /** The gallery's translator: one for all cards rather than one per card. */
  t: TFunction<'tessel'>;
}

function Author({ drop, t }: { drop: Drop; t: TFunction<'tessel'> }) {
  const name = authorLabel(drop, t);
  if (!name) return null;
  const avatar = drop.author?.avatarUrl;
  return (
    <span className="card__author">
      {avatar ? (
        <img className="avatar" src={avatar} alt="" loading="lazy" />
      ) : (
        <span className="avatar avatar--initial" aria-hidden="true">
          {Array.from(name)[0]?.toUpperCase()}
        </span>
      )}
      <span className="card__author-name">{name}</span>
    </span>
  );
}

/** One drop in the gallery. */
export const GalleryCard = memo(function GalleryCard(props: Props) {
  const { drop, card, now, selected, active, activeTags, t } = props;
  const library = useLibrary();
  const pointer = useDropPointer(drop, t);
  const title = titleText(drop, t);
  const facts = dropFacts(drop);
  const link = originalLink(drop);
  const hidden = drop.tags.length - TAGS_SHOWN;
  return (
    <article
      className="card"
      data-drop-id={drop.id}
      data-selected={selected || undefined}
      data-active={active || undefined}
      aria-current={active ? 'true' : undefined}
      aria-label={title}
      {...pointer}
    >
      <div className="card__media">
        <Thumbnail drop={drop} iconSize={28} />
        <button
          type="button"
          className="card__check"
          data-own-click
          data-checked={selected || undefined}
          aria-label={t('library.list.select', { title })}
          aria-pressed={selected}
          onClick={() => library.toggleSelected(drop.id)}
        >
          {selected && <Check size={12} strokeWidth={3} aria-hidden="true" />}
        </button>
        <div className="card__actions" data-own-click>
          {link && (
            <button
              type="button"
              className="card__action"
              aria-label={t('library.list.openOriginal')}
              title={t('library.list.openOriginal')}
              onClick={() => openOriginal(drop)}
            >
              <ExternalLink size={14} aria-hidden="true" />
            </button>
          )}
          <FavoriteToggle drop={drop} t={t} className="card__action" />
          <DropMenuButton dropId={drop.id} className="card__action" pointerOnly />
        </div>
        {drop.favorite && (
          <span className="card__star" role="img" aria-label={t('library.views.favorites')}>
            <Star size={12} fill="currentColor" aria-hidden="true" />
          </span>
        )}
      </div>
      <div className="card__body">
        <h2 className="card__title">{title}</h2>
        {card.summary && <p className="card__summary">{drop.summary}</p>}
        {(card.type || drop.status === 'failed') && (
          <div className="card__line">
            {card.type && <span className="badge">{t(`library.types.${facts.type}`)}</span>}
            {card.type && facts.ext && <span className="card__ext">.{facts.ext}</span>}
            {drop.status === 'failed' && (
              <span className="card__failed">{t('library.list.notRead')}</span>
            )}
          </div>
        )}
        {card.tags && (
          <div className="card__tags" data-own-click>
            {drop.tags.slice(0, TAGS_SHOWN).map((tag) => (
              <button
                key={tag}
                type="button"
                className="tag-chip"
                data-active={activeTags.includes(tag) || undefined}
                aria-label={t('library.list.filterByTag', { tag })}
                onClick={() => library.toggleTagFilter(tag)}
              >
                #{tag}
              </button>
            ))}
            {hidden > 0 && (
              <span className="card__more-tags" title={drop.tags.slice(TAGS_SHOWN).join(', ')}>
                {t('library.list.moreTags', { count: hidden })}
              </span>
            )}
          </div>
        )}
        {(card.author || card.saved || card.platform) && (
          <div className="card__foot">
            {card.author && <Author drop={drop} t={t} />}
            <span className="card__foot-end">
              {card.saved && (
                <time dateTime={drop.savedAt}>
                  {formatListTime(drop.savedAt, t('library.list.justNow'), undefined, now)}
                </time>
              )}
              {card.platform && <PlatformIcon platform={drop.platform} size={14} />}
            </span>
          </div>
        )}
      </div>
    </article>
  );
});
