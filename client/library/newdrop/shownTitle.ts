import type { Drop } from '../../core/model/drop';
import { displayTitle } from '../derive/title';

/**
 * What the title field shows: the typed title; until one is typed, the preview's title, else the
 * drop's, else (once read) its display title. A drop title the page did not set was picked by AI.
 */
export function shownTitle({
  typed,
  following,
  drop,
}: {
  typed: string;
  following: string | null;
  drop: Drop | undefined;
}): { text: string; pickedByAi: boolean } {
  if (typed.trim() !== '') return { text: typed, pickedByAi: false };
  if (following !== null) return { text: following, pickedByAi: false };
  if (drop?.title) return { text: drop.title, pickedByAi: true };
  if (drop?.status === 'ready') return { text: displayTitle(drop).text, pickedByAi: false };
  return { text: typed, pickedByAi: false };
}
