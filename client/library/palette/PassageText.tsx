import { passageDisplay, type SearchHit } from '../search';
import { Marked } from './Marked';

/** A passage from its first highlight on, with its words marked. */
export function PassageText({ passage }: { passage: SearchHit }) {
  const shown = passageDisplay(passage);
  return <Marked text={shown.text} ranges={shown.highlights} />;
}
