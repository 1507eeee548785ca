// @vitest-environment node
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import type { Fetch } from '../../core/api/authorisedFetch';
import { createServiceClient } from '../../core/api/serviceClient';
import { setWorkspaceTag } from '../../core/api/workspaceTag';
import type { SearchHit } from '../../core/model/searchHit';
import {
  CACHE_ENTRIES,
  CACHE_MS,
  GIVE_UP_AFTER_MS,
  HYBRID_AFTER_MS,
  KEYWORD_AFTER_MS,
  insideSearch,
  resetInsideSearch,
  setInsideService,
  type InsideAnswer,
} from './inside';

type Mode = 'keyword' | 'hybrid';

/** One request the service was sent, with a body the test writes a line at a time. */
interface Asked {
  mode: Mode;
  q: string;
  workspace: string | null;
  signal: AbortSignal;
  line(results: SearchHit[], phase?: string, partial?: boolean): void;
  text(text: string): void;
  end(): void;
}

const hit = (dropId: string, fields: Partial<SearchHit> = {}): SearchHit => ({
  dropId,
  source: 'text',
  snippet: `about ${dropId}`,
  highlights: [[0, 5]],
  ...fields,
});

/** The real service client over a fetch that answers each mode as the test says. */
function fakeService() {
  const asked: Asked[] = [];
  const status: Partial<Record<Mode, number>> = {};
  const fetch: Fetch = async (input, init) => {
    const request = input instanceof Request ? input : new Request(input, init);
    const url = new URL(request.url);
    const mode = url.searchParams.get('mode') as Mode;
    const refused = status[mode];
    if (refused) return new Response(JSON.stringify({ error: 'not_found' }), { status: refused });
    let body!: ReadableStreamDefaultController<Uint8Array>;
    const stream = new ReadableStream<Uint8Array>({
      start: (controller) => void (body = controller),
    });
    request.signal.addEventListener('abort', () => body.error(new DOMException('', 'AbortError')));
    const text = (value: string) => body.enqueue(new TextEncoder().encode(value));
    asked.push({
      mode,
      q: url.searchParams.get('q') ?? '',
      workspace: request.headers.get('x-tessel-workspace'),
      signal: request.signal,
      line: (results, phase = 'partial', partial = phase !== 'final') =>
        text(`${JSON.stringify({ results, phase, partial })}\n`),
      text,
      end: () => body.close(),
    });
    expect(url.searchParams.get('stream')).toBe('1');
    expect(url.searchParams.get('limit')).toBe('20');
    return new Response(stream, { headers: { 'content-type': 'application/x-ndjson' } });
  };
  setInsideService(createServiceClient('http://service.test/api/tessel', fetch));
  return { asked, status };
}

/** Runs a search and keeps every answer it hears. */
function search(query: string) {
  const heard: InsideAnswer[] = [];
  const stop = insideSearch(query, (answer) => heard.push(answer));
  return {
    heard,
    stop,
    last: () => heard.at(-1) as InsideAnswer,
    ids: () => (heard.at(-1) as InsideAnswer).results.map((found) => found.dropId),
  };
}

// Lets the streams and the reading loop run.
const settle = () => vi.advanceTimersByTimeAsync(0);
const wait = (ms: number) => vi.advanceTimersByTimeAsync(ms);

beforeEach(() => {
  vi.useFakeTimers();
  resetInsideSearch();
  setWorkspaceTag({ id: 'w1', onChanged: () => undefined });
});
afterEach(() => {
  setInsideService(null);
  setWorkspaceTag(null);
  vi.useRealTimers();
});

describe('inside search', () => {
  test.each([
    ['a single character', 'a', true],
    ['a single character among blanks', '  a  ', true],
    ['one Korean syllable', '카', true],
    ['two characters', 'ab', false],
  ])('%s %s', async (_, query, quiet) => {
    const service = fakeService();
    const run = search(query);
    await wait(HYBRID_AFTER_MS);
    expect(service.asked.length === 0).toBe(quiet);
    if (quiet)
      expect(run.heard).toEqual([
        { query: query.trim(), results: [], pending: false, partial: false },
      ]);
  });

  test('is off without a signed-in client', async () => {
    const run = search('tea');
    await wait(GIVE_UP_AFTER_MS);
    expect(run.heard).toEqual([{ query: 'tea', results: [], pending: false, partial: false }]);
  });

  test('asks for keywords after 150 ms and for the hybrid answer after 700 ms, one abort for both', async () => {
    const service = fakeService();
    const run = search('  tea cups ');
    expect(run.last()).toMatchObject({ query: 'tea cups', pending: true, results: [] });
    await wait(KEYWORD_AFTER_MS - 1);
    expect(service.asked).toEqual([]);
    await wait(1);
    expect(service.asked.map((asked) => [asked.mode, asked.q, asked.workspace])).toEqual([
      ['keyword', 'tea cups', 'w1'],
    ]);
    await wait(HYBRID_AFTER_MS - KEYWORD_AFTER_MS);
    expect(service.asked.map((asked) => asked.mode)).toEqual(['keyword', 'hybrid']);
    run.stop();
    expect(service.asked.map((asked) => asked.signal.aborted)).toEqual([true, true]);
  });

  test('typing on before 150 ms sends nothing for the words left behind', async () => {
    const service = fakeService();
    const first = search('te');
    await wait(100);
    first.stop();
    search('tea');
    await wait(HYBRID_AFTER_MS);
    expect(service.asked.map((asked) => asked.q)).toEqual(['tea', 'tea']);
  });

  test('keyword lines show until the first hybrid line, which replaces them even with fewer hits', async () => {
    const service = fakeService();
    const run = search('tea');
    await wait(HYBRID_AFTER_MS);
    const [keyword, hybrid] = service.asked as [Asked, Asked];
    keyword.line([hit('k1'), hit('k2')]);
    await settle();
    expect(run.ids()).toEqual(['k1', 'k2']);
    expect(run.last()).toMatchObject({ pending: true, partial: true });

    hybrid.line([hit('h1')]);
    await settle();
    expect(run.ids()).toEqual(['h1']);
    keyword.line([hit('k1'), hit('k2'), hit('k3')], 'final');
    await settle();
    expect(run.ids()).toEqual(['h1']);

    hybrid.line([hit('h2'), hit('h1')], 'final');
    await settle();
    expect(run.last()).toEqual({
      query: 'tea',
      results: [hit('h2'), hit('h1')],
      pending: false,
      partial: false,
    });
  });

  test('a line split across chunks, and a last line without a newline, are read whole', async () => {
    const service = fakeService();
    const run = search('카페');
    await wait(HYBRID_AFTER_MS);
    const hybrid = service.asked[1] as Asked;
    const line = JSON.stringify({
      results: [hit('d1', { snippet: '서울 카페' })],
      phase: 'partial',
    });
    hybrid.text(line.slice(0, 30));
    await settle();
    expect(run.ids()).toEqual([]);
    hybrid.text(`${line.slice(30)}\n`);
    await settle();
    expect(run.ids()).toEqual(['d1']);
    hybrid.text(JSON.stringify({ results: [hit('d2')], phase: 'final', partial: false }));
    hybrid.end();
    await settle();
    expect(run.last()).toMatchObject({ pending: false, results: [hit('d2')] });
  });

  describe('stays pending until', () => {
    test.each<[string, (hybrid: Asked) => void]>([
      ['the hybrid answer ends without a final line', (hybrid) => hybrid.end()],
      ['a hybrid line is not JSON', (hybrid) => hybrid.text('{"results": [\n')],
      ['a hybrid line is not an answer', (hybrid) => hybrid.text('[1, 2]\n')],
    ])('%s', async (_, end) => {
      const service = fakeService();
      const run = search('tea');
      await wait(HYBRID_AFTER_MS);
      const hybrid = service.asked[1] as Asked;
      hybrid.line([hit('h1')]);
      await settle();
      expect(run.last()).toMatchObject({ pending: true, results: [hit('h1')] });
      end(hybrid);
      await settle();
      expect(run.last()).toMatchObject({ pending: false, results: [hit('h1')] });
    });

    test('the hybrid request fails', async () => {
      const service = fakeService();
      service.status.hybrid = 500;
      const run = search('tea');
      await wait(KEYWORD_AFTER_MS);
      service.asked[0]?.line([hit('k1')]);
      await wait(HYBRID_AFTER_MS);
      expect(run.last()).toMatchObject({ pending: false, results: [hit('k1')] });
    });

    test('5.7 s have passed', async () => {
      fakeService();
      const run = search('tea');
      await wait(GIVE_UP_AFTER_MS - 1);
      expect(run.last().pending).toBe(true);
      await wait(1);
      expect(run.last().pending).toBe(false);
    });
  });

  test('a failed keyword request is passed over', async () => {
    const service = fakeService();
    service.status.keyword = 500;
    const run = search('tea');
    await wait(HYBRID_AFTER_MS);
    expect(run.last()).toMatchObject({ pending: true, results: [] });
    service.asked[0]?.line([hit('h1')], 'final');
    await settle();
    expect(run.last()).toMatchObject({ pending: false, results: [hit('h1')] });
  });

  test('a 404 before the hybrid request is due ends the wait at once and switches the search off', async () => {
    const service = fakeService();
    service.status.keyword = 404;
    const run = search('tea');
    await wait(KEYWORD_AFTER_MS);
    expect(run.last()).toEqual({ query: 'tea', results: [], pending: false, partial: false });
    await wait(GIVE_UP_AFTER_MS);
    expect(service.asked).toEqual([]);

    delete service.status.keyword;
    const later = search('coffee');
    await wait(GIVE_UP_AFTER_MS);
    expect(later.heard).toEqual([{ query: 'coffee', results: [], pending: false, partial: false }]);
    expect(service.asked).toEqual([]);
  });

  test('a 404 of the hybrid request ends the wait and switches the search off', async () => {
    const service = fakeService();
    service.status.hybrid = 404;
    const run = search('tea');
    await wait(HYBRID_AFTER_MS);
    expect(run.last().pending).toBe(false);
    search('coffee');
    await wait(HYBRID_AFTER_MS);
    expect(service.asked.map((asked) => asked.q)).toEqual(['tea']);
  });

  test('a stopped search hears nothing more', async () => {
    const service = fakeService();
    const run = search('tea');
    await wait(HYBRID_AFTER_MS);
    const heard = run.heard.length;
    run.stop();
    await wait(GIVE_UP_AFTER_MS);
    expect(run.heard).toHaveLength(heard);
    expect(service.asked.every((asked) => asked.signal.aborted)).toBe(true);
  });

  describe('kept answers', () => {
    async function finish(query: string) {
      const service = fakeService();
      const run = search(query);
      await wait(HYBRID_AFTER_MS);
      service.asked.at(-1)?.line([hit(`for ${query}`)], 'final');
      await settle();
      run.stop();
      return service;
    }

    test('a final answer is used for 60 s without a request, in its workspace only', async () => {
      await finish('tea');
      const service = fakeService();
      const again = search('  tea ');
      expect(again.heard).toEqual([
        { query: 'tea', results: [hit('for tea')], pending: false, partial: false },
      ]);
      await wait(CACHE_MS - 1000);
      search('tea');
      await wait(HYBRID_AFTER_MS);
      expect(service.asked).toEqual([]);

      setWorkspaceTag({ id: 'w2', onChanged: () => undefined });
      search('tea').stop();
      search('tea');
      await wait(HYBRID_AFTER_MS);
      expect(service.asked.map((asked) => asked.workspace)).toEqual(['w2', 'w2']);
    });

    test('after 60 s it is asked again', async () => {
      await finish('tea');
      await wait(CACHE_MS);
      const service = fakeService();
      search('tea');
      await wait(HYBRID_AFTER_MS);
      expect(service.asked).toHaveLength(2);
    });

    test('an unfinished answer is not kept', async () => {
      const first = fakeService();
      const run = search('tea');
      await wait(HYBRID_AFTER_MS);
      first.asked[1]?.line([hit('h1')]);
      first.asked[1]?.end();
      await settle();
      run.stop();
      const service = fakeService();
      search('tea');
      await wait(HYBRID_AFTER_MS);
      expect(service.asked).toHaveLength(2);
    });

    test(`at most ${CACHE_ENTRIES}, the oldest going first`, async () => {
      for (let n = 0; n <= CACHE_ENTRIES; n += 1) await finish(`query ${n}`);
      const service = fakeService();
      search('query 1').stop();
      search('query 0');
      await wait(HYBRID_AFTER_MS);
      expect(service.asked.map((asked) => asked.q)).toEqual(['query 0', 'query 0']);
    });
  });
});
