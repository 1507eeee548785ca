import { useEffect, useState } from 'react';
import { NoteLinks, type LinkState, type NoteLinksClient } from './noteLinks';

/** The states of a note's addresses, saved as drops once the draft exists. */
export function useNoteLinks(
  client: NoteLinksClient,
  draftId: string | null,
  links: readonly string[],
): ReadonlyMap<string, LinkState> {
  const [states, setStates] = useState<ReadonlyMap<string, LinkState>>(new Map());
  const [noteLinks] = useState(() => new NoteLinks(client, (next) => setStates(new Map(next))));
  const set = links.join('\n');
  useEffect(() => {
    if (draftId !== null) noteLinks.follow(draftId, set === '' ? [] : set.split('\n'));
  }, [noteLinks, draftId, set]);
  useEffect(() => () => noteLinks.stop(), [noteLinks]);
  return states;
}
