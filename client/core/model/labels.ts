import { savedByAgent, type Drop } from './drop';

/** A translator of the `tessel` namespace; views pass theirs. */
export type Translate = (key: string, options?: Record<string, unknown>) => string;

/** Agent drops show the agent client's name; others the localised name of their source. */
export function sourceLabel(drop: Pick<Drop, 'platform' | 'via'>, t: Translate): string {
  if (drop.platform === 'agent' && drop.via) return drop.via;
  return t(`library.platforms.${drop.platform}`, { ns: 'tessel', defaultValue: drop.platform });
}

/**
 * The author's name, else the handle; for a drop an agent saved without an author, the member who
 * added it (with the agent client's name when known). Empty when there is nobody to name.
 */
export function authorLabel(
  drop: Pick<Drop, 'author' | 'addedBy' | 'via' | 'platform' | 'slack'>,
  t: Translate,
): string {
  const author = drop.author?.name || drop.author?.handle;
  if (author) return author;
  if (savedByAgent(drop) && drop.addedBy?.name) {
    return drop.via
      ? t('library.addedVia', { ns: 'tessel', name: drop.addedBy.name, via: drop.via })
      : drop.addedBy.name;
  }
  return '';
}
