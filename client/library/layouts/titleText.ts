import type { Drop } from '../../core/model/drop';
import type { Translate } from '../../core/model/labels';
import { dropFacts } from '../derive/facts';

/** The display title, or the kind's name when there is nothing to show. */
export function titleText(drop: Drop, t: Translate): string {
  const title = dropFacts(drop).title.text;
  if (title) return title;
  if (drop.kind === 'image' || drop.kind === 'file') return t(`library.kinds.${drop.kind}`);
  return t('library.kinds.untitled');
}
