import { useTranslation } from 'react-i18next';
import type { Drop } from '../../core/model/drop';
import { dropFacts } from '../derive/facts';

/** The display title, or the kind's name when there is nothing to show. */
export function useTitleText(drop: Drop): string {
  const { t } = useTranslation('tessel');
  const title = dropFacts(drop).title.text;
  if (title) return title;
  if (drop.kind === 'image' || drop.kind === 'file') return t(`library.kinds.${drop.kind}`);
  return t('library.kinds.untitled');
}
