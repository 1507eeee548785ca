import { afterEach, describe, expect, it, vi } from 'vitest';
import { TesselApiError } from '../api/errors';
import { HASHED_MAX_BYTES } from './fileBytes';
import { PART_URL_LIFE_MS } from './partUrls';
import type { UploadProgress } from './progressMeter';
import { localResumeStore, resumeKey } from './resumeStore';
import { flush } from './testing/manualClock';
import { bytesOf, fileOf, SCOPE, uploadHarness } from './testing/uploadHarness';
import type { UploadOptions } from './uploadEngine';
import { UploadFailure } from './uploadFailure';

afterEach(() => window.localStorage.clear());

const storedRecord = (file: File) => localResumeStore(() => 0).get(resumeKey(SCOPE, file));

/** Every report stays within the file, and the last one has all of it. */
function expectSoundProgress(progress: UploadProgress[], total: number) {
  for (const report of progress) {
    expect(report.loaded).toBeGreaterThanOrEqual(0);
    expect(report.loaded).toBeLessThanOrEqual(total);
  }
  expect(progress.at(-1)).toMatchObject({ loaded: total, total, retrying: false });
}

/** A first run that got parts 1 to 3 of 10 into storage and then lost storage for good. */
async function leaveThreeOfTen(harness: ReturnType<typeof uploadHarness>, file: File) {
  harness.fake.onPut = (call) =>
    call.part <= 3 ? 'store' : new UploadFailure('storage_failed', 503);
  const first = await harness.finish(file);
  expect(first.outcome.error).toMatchObject({ code: 'storage_failed', status: 503 });
  harness.fake.onPut = () => 'store';
  harness.fake.puts.length = 0;
  return first;
}

describe('sending a file', () => {
  it.each([
    ['one PUT with its headers for a small file', 8, 1, 0],
    ['a single part that is the whole file', 9, 1, 16],
    ['ten parts, the last one short', 38, 10, 4],
  ])('%s', async (_, size, puts, partSize) => {
    const harness = uploadHarness();
    if (partSize) harness.fake.partSize = partSize;
    const file = fileOf(size);
    const run = await harness.finish(file);

    expect(run.outcome.drop).toMatchObject({ kind: 'file' });
    expect(harness.fake.puts).toHaveLength(puts);
    const [upload] = harness.fake.uploads.values();
    expect(upload?.completed).toEqual(bytesOf(size));
    expect(upload?.begun).toMatchObject({ name: 'report.pdf', size, mime: 'application/pdf' });
    expect(upload?.begun.sha256).toMatch(/^[0-9a-f]{64}$/);
    if (puts === 1 && !partSize) {
      expect(harness.fake.puts[0]?.request.headers).toEqual({ 'x-kind': 'k' });
      expect(harness.fake.calls.complete).toEqual([{ id: upload?.id, body: {} }]);
    }
    expectSoundProgress(run.progress, size);
    expect(run.states).toEqual(['done']);
    expect(storedRecord(file)).toBeNull();
  });

  it('asks for part addresses in shared batches of at most the batch size', async () => {
    const harness = uploadHarness({ partUrlBatch: 4 });
    await harness.finish(fileOf(40));
    const asked = harness.fake.calls.partUrls as number[][];
    expect(asked[0]).toEqual([1, 2, 3, 4]);
    expect(asked.flat().sort((a, b) => a - b)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    expect(asked.every((batch) => batch.length <= 4)).toBe(true);
  });

  it('completes a duplicate without sending a byte, with the fields asked for at the end', async () => {
    const harness = uploadHarness();
    const file = fileOf(40);
    await harness.finish(file);
    const [first] = harness.fake.uploads.values();
    harness.fake.known.add(first?.begun.sha256 ?? '');
    harness.fake.puts.length = 0;

    const run = await harness.finish(file, { fields: async () => ({ tags: ['kept'] }) });
    expect(harness.fake.puts).toHaveLength(0);
    expect(harness.fake.calls.complete.at(-1)).toMatchObject({ body: { tags: ['kept'] } });
    expect(run.progress.at(-1)).toMatchObject({ loaded: 40, total: 40 });
  });

  it('hashes files up to 64 MiB only', async () => {
    const harness = uploadHarness();
    harness.fake.putThreshold = HASHED_MAX_BYTES + 1;
    await harness.finish(new File([new Uint8Array(HASHED_MAX_BYTES)], 'at-limit.bin'));
    await harness.finish(new File([new Uint8Array(HASHED_MAX_BYTES + 1)], 'over-limit.bin'));
    const [atLimit, overLimit] = harness.fake.calls.begin as { sha256?: string }[];
    expect(atLimit?.sha256).toMatch(/^[0-9a-f]{64}$/);
    expect(overLimit).not.toHaveProperty('sha256');
  });

  it.each([
    [
      'storage answers without an etag',
      'missing_etag',
      (h: Harness) => (h.fake.onPut = () => 'no-etag'),
    ],
    [
      'the service gives no address for the part',
      'invalid_body',
      (h: Harness) => (h.fake.service.uploadPartUrls = async () => ({ parts: [] })),
    ],
    [
      'a slice of the file comes out short',
      'file_unreadable',
      (_: Harness, file: File) => {
        const slice = file.slice.bind(file);
        vi.spyOn(file, 'slice').mockImplementation((start = 0, end = file.size) =>
          start === 4 ? slice(start, end - 1) : slice(start, end),
        );
      },
    ],
  ])('fails when %s, giving the upload up', async (_, code, arrange) => {
    const harness = uploadHarness({ workers: 1 });
    const file = fileOf(40);
    arrange(harness, file);
    const run = await harness.finish(file);
    expect(run.outcome.error).toMatchObject({ code, name: 'UploadFailure' });
    expect(run.states).toEqual(['failed']);
    expect(harness.fake.calls.abort).toEqual(['up-1']);
    expect(storedRecord(file)).toBeNull();
  });
});

type Harness = ReturnType<typeof uploadHarness>;

describe('retries', () => {
  it('waits about 1, 2, 4 seconds with jitter between attempts, and says it is retrying', async () => {
    const harness = uploadHarness();
    let failures = 3;
    harness.fake.onPut = (call) =>
      call.part === 2 && failures-- > 0 ? new UploadFailure('storage_failed', 500) : 'store';
    const run = await harness.finish(fileOf(40));

    expect(run.outcome.drop).toBeDefined();
    // The random source gives 0.25, so each wait is 0.75 of its step.
    expect(harness.clock.waits).toEqual([750, 1500, 3000]);
    expect(harness.fake.putsOf(2)).toHaveLength(4);
    expect(run.progress.some((report) => report.retrying)).toBe(true);
    expectSoundProgress(run.progress, 40);
  });

  it.each([
    ['a retryable failure keeps the upload and its record', 503, 6, true],
    ['a failure that is not retryable ends at once', 404, 1, false],
  ])('%s', async (_, status, attempts, kept) => {
    const harness = uploadHarness({ workers: 1 });
    const file = fileOf(40);
    harness.fake.onPut = (call) =>
      call.part === 1 ? 'store' : new UploadFailure('storage_failed', status);
    const run = await harness.finish(file);

    expect(run.outcome.error).toMatchObject({ code: 'storage_failed', status });
    expect(harness.fake.putsOf(2)).toHaveLength(attempts);
    expect(harness.clock.waits).toHaveLength(attempts - 1);
    expect(harness.fake.calls.abort).toHaveLength(kept ? 0 : 1);
    expect(storedRecord(file)?.loaded ?? null).toBe(kept ? 4 : null);
    // Bytes of the failed part were taken back.
    expect(run.progress.at(-1)?.loaded).toBe(4);
  });

  it.each([
    ['begin is not tried again when rate limited', 'begin', 1, 'rate_limited'],
    ['part addresses are tried again when rate limited', 'partUrls', 2, null],
  ] as const)('%s', async (_, operation, calls, code) => {
    const harness = uploadHarness();
    harness.fake.fail(operation, new TesselApiError('rate_limited', 429));
    const run = await harness.finish(fileOf(40));
    expect(harness.fake.calls[operation]).toHaveLength(calls);
    if (code) expect(run.outcome.error).toMatchObject({ code, name: 'TesselApiError' });
    else expect(run.outcome.drop).toBeDefined();
  });

  it.each([400, 403])('a %i from storage gets the part a fresh address', async (status) => {
    const harness = uploadHarness({ workers: 1 });
    let refused = false;
    harness.fake.onPut = (call) => {
      if (call.part !== 2 || refused) return 'store';
      refused = true;
      return new UploadFailure('storage_failed', status);
    };
    const run = await harness.finish(fileOf(40));

    expect(run.outcome.drop).toBeDefined();
    const [refusedPut, retriedPut] = harness.fake.putsOf(2);
    expect(retriedPut?.url).not.toBe(refusedPut?.url);
    expect((harness.fake.calls.partUrls as number[][]).at(-1)?.[0]).toBe(2);
    // The attempt counted: it waited before the second one.
    expect(harness.clock.waits).toEqual([750]);
  });

  it('asks again for an address older than 45 minutes', async () => {
    const harness = uploadHarness({ workers: 1 });
    harness.fake.onPut = (call) => {
      if (call.part === 1) harness.clock.jump(PART_URL_LIFE_MS);
      return 'store';
    };
    await harness.finish(fileOf(12));
    expect(harness.fake.calls.partUrls).toEqual([
      [1, 2, 3],
      [2, 3],
    ]);
  });

  it('waits for the network while offline without using up attempts', async () => {
    const harness = uploadHarness({ attempts: 1 });
    const { connectivity, fake } = harness;
    fake.onPut = () => (connectivity.online() ? 'store' : new UploadFailure('network'));
    connectivity.set(false);
    const run = harness.start(fileOf(40));
    await flush();

    expect(run.outcome.settled).toBe(false);
    expect(run.progress.at(-1)).toMatchObject({ retrying: true, loaded: 0 });
    expect(harness.clock.pending).toBe(0);
    connectivity.set(true);
    await harness.clock.runUntil(() => run.outcome.settled);
    expect(run.outcome.drop).toBeDefined();
    expect(connectivity.listening).toBe(0);
    expectSoundProgress(run.progress, 40);
  });
});

describe('pause, resume and cancel', () => {
  it('a pause stops the part in flight; resuming sends it again from its start', async () => {
    const harness = uploadHarness({ workers: 1 });
    harness.fake.onPut = (call) =>
      call.part === 1 && harness.fake.putsOf(1).length === 1 ? 'hold' : 'store';
    const run = harness.start(fileOf(12));
    await flush();
    harness.fake.held[0]?.progress(3);
    expect(run.progress.at(-1)?.loaded).toBe(3);

    run.controls.pause();
    await flush();
    expect(run.states).toEqual(['paused']);
    expect(run.progress.at(-1)?.loaded).toBe(0);
    expect(harness.fake.puts).toHaveLength(1);

    run.controls.resume();
    await harness.clock.runUntil(() => run.outcome.settled);
    expect(run.outcome.drop).toBeDefined();
    expect(harness.fake.putsOf(1)).toHaveLength(2);
    expect(run.states).toEqual(['paused', 'running', 'done']);
    expectSoundProgress(run.progress, 12);
  });

  /** Each sets the harness up so that the upload comes to wait on something, and gives run options. */
  const waits: [string, (h: Harness) => UploadOptions][] = [
    ['a backoff', (h) => ((h.fake.onPut = () => new UploadFailure('storage_failed', 500)), {})],
    [
      'the network',
      (h) => {
        h.connectivity.set(false);
        h.fake.onPut = () => new UploadFailure('network');
        return {};
      },
    ],
    ['a PUT in flight', (h) => ((h.fake.onPut = () => 'hold'), {})],
    ['the drop fields', () => ({ fields: () => new Promise(() => {}) })],
    [
      'a service answer',
      (h) => ((h.fake.service.uploadPartUrls = () => new Promise(() => {})), {}),
    ],
  ];

  it.each(waits)(
    'cancelling ends a wait for %s at once and gives the upload up',
    async (_, arrange) => {
      const harness = uploadHarness();
      const file = fileOf(40);
      const run = harness.start(file, arrange(harness));
      await flush();
      expect(run.outcome.settled).toBe(false);

      run.cancel();
      await flush();
      expect(run.outcome.error).toMatchObject({ code: 'cancelled', name: 'UploadFailure' });
      expect((run.outcome.error as Error).cause).toMatchObject({
        name: 'AbortError',
        message: 'The upload was cancelled',
      });
      expect(run.states).toEqual(['cancelled']);
      expect(harness.clock.pending).toBe(0);
      expect(harness.connectivity.listening).toBe(0);
      expect(harness.fake.calls.abort).toEqual(['up-1']);
      expect(storedRecord(file)).toBeNull();
    },
  );

  it('cancelling while paused ends the upload too', async () => {
    const harness = uploadHarness();
    harness.fake.onPut = () => 'hold';
    const run = harness.start(fileOf(40));
    await flush();
    run.controls.pause();
    run.cancel();
    await flush();
    expect(run.outcome.error).toMatchObject({ code: 'cancelled' });
    expect(run.states).toEqual(['paused', 'cancelled']);
  });
});

describe('resuming a file', () => {
  it('sends only the parts storage lacks, and counts from the confirmed bytes', async () => {
    const harness = uploadHarness();
    const file = fileOf(40);
    await leaveThreeOfTen(harness, file);
    expect(storedRecord(file)).toMatchObject({ uploadId: 'up-1', loaded: 12, size: 40 });

    const again = await harness.finish(fileOf(40));
    expect(harness.fake.calls.begin).toHaveLength(1);
    expect(harness.fake.puts.map((call) => call.part).sort((a, b) => a - b)).toEqual([
      4, 5, 6, 7, 8, 9, 10,
    ]);
    expect(again.progress[0]?.loaded).toBe(12);
    expect(harness.fake.uploads.get('up-1')?.completed).toEqual(bytesOf(40));
    expect(storedRecord(file)).toBeNull();
  });

  it.each([
    ['whose hash differs', 40, 16],
    ['too large to hash, whose parts differ', HASHED_MAX_BYTES + 1, 16 * 1024 * 1024],
  ])(
    'refuses the record for another file %s',
    async (_, size, partSize) => {
      const harness = uploadHarness();
      harness.fake.partSize = partSize;
      harness.fake.putThreshold = 8;
      const first = new File([bytesOf(size)], 'same.bin', { lastModified: 5 });
      const parts = Math.ceil(size / partSize);
      harness.fake.onPut = (call) => (call.part === 1 ? 'store' : new UploadFailure('network'));
      await harness.finish(first);
      expect(storedRecord(first)?.loaded).toBe(partSize);
      harness.fake.onPut = () => 'store';
      harness.fake.puts.length = 0;

      // Same name, size and time; other bytes.
      const other = new File([bytesOf(size, 1)], 'same.bin', { lastModified: 5 });
      await harness.finish(other);
      expect(harness.fake.calls.abort).toContain('up-1');
      expect(harness.fake.calls.begin).toHaveLength(2);
      expect(harness.fake.puts).toHaveLength(parts);
      // Compared whole, not element by element: the large file has 64 MiB.
      const completed = harness.fake.uploads.get('up-2')?.completed ?? new Uint8Array();
      expect(Buffer.from(completed).equals(bytesOf(size, 1))).toBe(true);
    },
    60_000,
  );

  it.each([
    ['the service no longer knows the upload', (h: Harness) => h.fake.uploads.clear(), false],
    ['the record has expired', () => {}, true],
  ])('starts anew when %s', async (_, arrange, expired) => {
    const harness = uploadHarness();
    const file = fileOf(40);
    await leaveThreeOfTen(harness, file);
    arrange(harness);
    if (expired) await harness.clock.advance(8 * 24 * 3600 * 1000);

    const again = await harness.finish(file);
    expect(again.outcome.drop).toBeDefined();
    expect(harness.fake.calls.status).toHaveLength(expired ? 0 : 1);
    expect(harness.fake.calls.begin).toHaveLength(2);
    expect(harness.fake.puts).toHaveLength(10);
  });

  it('keeps the record when the status cannot be read for now', async () => {
    const harness = uploadHarness();
    const file = fileOf(40);
    await leaveThreeOfTen(harness, file);
    harness.fake.fail(
      'status',
      ...Array.from({ length: 6 }, () => new TesselApiError('internal', 503)),
    );

    const again = await harness.finish(file);
    expect(again.outcome.error).toMatchObject({ code: 'internal', status: 503 });
    expect(harness.fake.calls.abort).toHaveLength(0);
    expect(storedRecord(file)?.uploadId).toBe('up-1');
  });
});
