import { vi } from 'vitest';
import { memoryHost, summary } from '../accounts/testing/memoryHost';
import { createMemoryCache } from '../cache/cache';
import { createSessionKeeper } from './sessionKeeper';

async function setUp(tokens: Record<string, string>, remembered: string | null) {
  const host = memoryHost({
    session: remembered ?? undefined,
    tokens,
    index: Object.keys(tokens).map(summary),
  });
  const cache = createMemoryCache();
  await cache.set('a:none:drops', { drops: [] });
  const replacePage = vi.fn();
  const keeper = createSessionKeeper({ vault: host.vault, cache, replacePage });
  if (remembered) keeper.remember(remembered);
  return { host, cache, replacePage, keeper };
}

describe('a 401 from the service', () => {
  test.each([
    {
      name: 'drops the token and starts the page over as the next account',
      tokens: { a: 'tok-a', b: 'tok-b' },
      remembered: 'tok-a',
      session: 'tok-b',
      cacheKept: true,
    },
    {
      name: 'with no other account clears the session and the cache',
      tokens: { a: 'tok-a' },
      remembered: 'tok-a',
      session: null,
      cacheKept: false,
    },
    {
      name: 'with no token in hand clears the session and the cache',
      tokens: { a: 'tok-a' },
      remembered: null,
      session: null,
      cacheKept: false,
    },
  ] as {
    name: string;
    tokens: Record<string, string>;
    remembered: string | null;
    session: string | null;
    cacheKept: boolean;
  }[])('$name, once however many arrive', async ({ tokens, remembered, session, cacheKept }) => {
    const { host, cache, replacePage, keeper } = await setUp(tokens, remembered);
    await Promise.all([keeper.unauthorized(), keeper.unauthorized(), keeper.unauthorized()]);
    expect(replacePage).toHaveBeenCalledTimes(1);
    expect(replacePage).toHaveBeenCalledWith('/');
    expect(host.state.session).toBe(session);
    expect(keeper.token()).toBeNull();
    expect((await cache.get('a:none:drops')) !== undefined).toBe(cacheKept);
  });

  test('is ignored while the window signs its own account out, and heard again if that fails', async () => {
    const { host, replacePage, keeper } = await setUp({ a: 'tok-a', b: 'tok-b' }, 'tok-a');
    keeper.quiet.hold();
    await keeper.unauthorized();
    expect(replacePage).not.toHaveBeenCalled();
    expect(host.state.session).toBe('tok-a');
    keeper.quiet.release();
    await keeper.unauthorized();
    expect(replacePage).toHaveBeenCalledTimes(1);
  });
});
