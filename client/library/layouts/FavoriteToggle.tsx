import type { TFunction } from 'i18next';
import { Star } from 'lucide-react';
import type { Drop } from '../../core/model/drop';
import { useDropActions } from '../dropmenu/dropActions';

/** The favourite toggle of one row or card, pressed while the drop is a favourite. */
export function FavoriteToggle(props: { drop: Drop; t: TFunction<'tessel'>; className: string }) {
  const { drop, t, className } = props;
  const { toggleFavorite } = useDropActions();
  if (!toggleFavorite) return null;
  const label = t(drop.favorite ? 'library.list.unfavorite' : 'library.list.favorite');
  return (
    <button
      type="button"
      className={className}
      aria-label={label}
      title={label}
      onClick={() => toggleFavorite([drop.id])}
    >
      <Star size={14} fill={drop.favorite ? 'currentColor' : 'none'} aria-hidden="true" />
    </button>
  );
}
