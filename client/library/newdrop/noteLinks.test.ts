import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { TesselApiError } from '../../core/api/errors';
import type { NoteLinksAnswer } from '../../core/model/capture';
import { LINKS_DELAY_MS, NoteLinks } from './noteLinks';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

const address = (n: number) => `https://example.com/${n}`;

it('sends the new addresses of a note once, a second after the set last changed, 20 a request', async () => {
  const sent: string[][] = [];
  const client = {
    saveNoteLinks: async (
      _id: string | number,
      body: { urls: string[] },
    ): Promise<NoteLinksAnswer> => {
      sent.push(body.urls);
      if (body.urls.includes(address(99))) throw new TesselApiError('internal', 500);
      return {
        links: body.urls
          .filter((url) => url !== address(7))
          .map((url) => ({ url, dropId: `d-${url}`, state: 'saved' as const })),
      };
    },
  };
  const links = new NoteLinks(client);
  const many = Array.from({ length: 45 }, (_, n) => address(n));
  links.follow('draft', many.slice(0, 3));
  await vi.advanceTimersByTimeAsync(LINKS_DELAY_MS - 1);
  links.follow('draft', many);
  // The same set again, in another order: nothing changes.
  links.follow('draft', [...many].reverse());
  await vi.advanceTimersByTimeAsync(LINKS_DELAY_MS - 1);
  expect(sent).toEqual([]);
  await vi.advanceTimersByTimeAsync(1);
  await links.settled();
  expect(sent.map((urls) => urls.length)).toEqual([20, 20, 5]);
  expect(links.stateOf(address(0))).toEqual({ state: 'saved', dropId: `d-${address(0)}` });
  expect(links.stateOf(address(7))).toEqual({ state: 'failed' });

  links.follow('draft', [...many.slice(0, 10), address(99)]);
  await vi.advanceTimersByTimeAsync(LINKS_DELAY_MS);
  await links.settled();
  expect(sent.at(-1)).toEqual([address(99)]);
  expect(links.stateOf(address(99))).toEqual({ state: 'failed' });
});
