import { Archive, Check, Pin } from 'lucide-react';
import { memo } from 'react';
import type { TFunction } from 'i18next';
import { formatListTime } from '../../core/i18n/format/dates';
import type { Drop } from '../../core/model/drop';
import type { InsidePlace } from '../derive/inside';
import { dropFacts } from '../derive/facts';
import { DropMenuButton } from '../dropmenu/DropMenuButton';
import { platformName } from '../labels/viewLabel';
import { FavoriteToggle } from './FavoriteToggle';
import { titleText } from './titleText';
import { Thumbnail } from './Thumbnail';
import { useDropPointer } from './useDropPointer';
import { useLongPress } from './useLongPress';

export interface RowFlags {
  selected: boolean;
  active: boolean;
  /** Check boxes replace thumbnails. */
  selecting: boolean;
  inArchive: boolean;
  inTrash: boolean;
}

interface Props extends RowFlags {
  drop: Drop;
  now: number;
  place: InsidePlace | undefined;
  /** The list's translator: one for all rows rather than one per row. */
  t: TFunction<'tessel'>;
}

function placeOf(drop: Drop, t: TFunction<'tessel'>): string {
  const site = dropFacts(drop).site;
  if (site) return site;
  if (drop.kind === 'note') return '';
  return platformName(drop.platform, t);
}

/** One drop in the compact list. */
export const CompactRow = memo(function CompactRow(props: Props) {
  const { drop, now, selected, active, selecting, inArchive, inTrash, place, t } = props;
  const pointer = useDropPointer(drop, t);
  const longPress = useLongPress();
  const title = titleText(drop, t);
  const unread = drop.reviewedAt === null && !drop.archived;
  const time = inTrash && drop.deletedAt ? drop.deletedAt : drop.savedAt;
  const where = placeOf(drop, t);
  const attachments = drop.attachments?.count ?? 0;
  return (
    <div
      className="row"
      role="listitem"
      data-drop-id={drop.id}
      data-selected={selected || undefined}
      data-active={active || undefined}
      aria-current={active ? 'true' : undefined}
      {...pointer}
      onPointerDown={(event) => {
        pointer.onPointerDown(event);
        longPress.onPointerDown(event);
      }}
      onPointerMove={longPress.onPointerMove}
      onPointerUp={longPress.onPointerUp}
      onPointerCancel={longPress.onPointerCancel}
    >
      <span className="row__lead">
        {selecting ? (
          <span className="check" data-checked={selected || undefined} aria-hidden="true">
            {selected && <Check size={12} strokeWidth={3} />}
          </span>
        ) : (
          <Thumbnail drop={drop} />
        )}
        {attachments > 0 && (
          <span className="row__badge">
            {t('library.list.attachments', { count: attachments })}
          </span>
        )}
      </span>
      <span className="row__body">
        <span className={unread ? 'row__title row__title--unread' : 'row__title'}>
          {unread && <span className="row__new" role="img" aria-label={t('library.list.new')} />}
          {title}
        </span>
        <span className="row__meta">
          {drop.pinnedAt && !inTrash && (
            <Pin size={12} className="row__pinned" aria-hidden="true" />
          )}
          {drop.archived && !inArchive && (
            <Archive size={12} className="row__archived" aria-label={t('library.list.archived')} />
          )}
          {where && <span className="row__site">{where}</span>}
          {where && <span aria-hidden="true">·</span>}
          <time dateTime={time}>
            {formatListTime(time, t('library.list.justNow'), undefined, now)}
          </time>
        </span>
        {place && <span className="row__passage">{place.snippet}</span>}
      </span>
      <span className="row__actions" data-own-click>
        {!inTrash && <FavoriteToggle drop={drop} t={t} className="row__action" />}
        <DropMenuButton dropId={drop.id} className="row__action" pointerOnly />
      </span>
    </div>
  );
});
