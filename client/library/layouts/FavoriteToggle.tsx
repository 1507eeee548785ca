import type { TFunction } from 'i18next';
import { Star } from 'lucide-react';
import type { Drop } from '../../core/model/drop';
import { useDropActions } from '../dropmenu/dropActions';

/**
 * The favourite toggle a row or card shows under the pointer. Out of the Tab order, as the list
 * is one stop whose keys act on its drops (F here).
 */
export function FavoriteToggle(props: { drop: Drop; t: TFunction<'tessel'>; className: string }) {
  const { drop, t, className } = props;
  const { toggleFavorite } = useDropActions();
  if (!toggleFavorite) return null;
  const label = t(drop.favorite ? 'library.list.unfavorite' : 'library.list.favorite');
  return (
    <button
      type="button"
      className={className}
      tabIndex={-1}
      aria-label={label}
      title={label}
      onClick={() => toggleFavorite([drop.id])}
    >
      <Star size={14} fill={drop.favorite ? 'currentColor' : 'none'} aria-hidden="true" />
    </button>
  );
}
