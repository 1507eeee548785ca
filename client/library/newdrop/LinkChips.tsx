import { useTranslation } from 'react-i18next';
import type { Drop } from '../../core/model/drop';
import { useLibraryState } from '../LibraryContext';
import type { LinkState } from './noteLinks';

type ChipText = 'saving' | 'saved' | 'existing' | 'unread' | 'failed';

function chipText(state: LinkState, drop: Drop | undefined): ChipText {
  if (state.state === 'saved' && drop?.status === 'failed') return 'unread';
  return state.state;
}

/** The addresses of the note, each with what became of it; saved ones open their drops. */
export function LinkChips({
  links,
  states,
  onOpen,
}: {
  links: readonly string[];
  states: ReadonlyMap<string, LinkState>;
  onOpen(dropId: string): void;
}) {
  const { t } = useTranslation('tessel');
  const byId = useLibraryState((state) => state.byId);
  const shown = links.flatMap((url) => {
    const state = states.get(url);
    return state ? [{ url, state }] : [];
  });
  if (shown.length === 0) return null;
  return (
    <ul className="link-chips" aria-label={t('library.newDrop.links')}>
      {shown.map(({ url, state }) => {
        const said = t(
          `library.newDrop.linkStates.${chipText(state, 'dropId' in state ? byId.get(state.dropId) : undefined)}`,
        );
        const body = (
          <>
            <span className="link-chip__url">{url}</span>
            <span className="link-chip__state">{said}</span>
          </>
        );
        return (
          <li key={url} className={`link-chip link-chip--${state.state}`}>
            {'dropId' in state ? (
              <button
                type="button"
                className="link-chip__open"
                onClick={() => onOpen(state.dropId)}
              >
                {body}
              </button>
            ) : (
              <span aria-busy={state.state === 'saving'}>{body}</span>
            )}
          </li>
        );
      })}
    </ul>
  );
}
