import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { COMMIT_DELAY_MS, DraftMachine, SAVE_DELAY_MS, type SaveState } from './draftMachine';
import { draftService } from './testing/draftService';

function page(service: ReturnType<typeof draftService>) {
  const states: SaveState[] = [];
  const gone = vi.fn();
  const machine = new DraftMachine({
    client: service.client,
    onState: (state) => states.push(state),
    onGone: gone,
  });
  return { machine, states, gone };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('the draft behind a new-drop page', () => {
  it('is created once, by the first text, and saved 500 ms after the last change', async () => {
    const service = draftService();
    const { machine } = page(service);
    machine.setText('   ');
    await vi.advanceTimersByTimeAsync(COMMIT_DELAY_MS);
    expect(service.log).toEqual([]);

    service.hold('createDraft');
    machine.setText('H');
    machine.setText('He');
    machine.setText('Hello');
    expect(service.bodies('createDraft')).toEqual([{ note: 'H', title: null }]);
    service.release('createDraft');
    await vi.advanceTimersByTimeAsync(0);
    expect(machine.id).toBe('draft-1');

    machine.setText('Hello, world');
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS - 1);
    machine.setText('Hello, world!');
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS - 1);
    expect(service.count('updateDrop')).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(service.bodies('updateDrop')).toEqual([{ note: 'Hello, world!' }]);
    expect(service.count('createDraft')).toBe(1);
  });

  it('keeps one save in flight and sends only the latest text after it', async () => {
    const service = draftService();
    const { machine } = page(service);
    machine.setText('a');
    await vi.advanceTimersByTimeAsync(0);
    service.hold('updateDrop');
    machine.setText('ab');
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    machine.setText('abc');
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    machine.setText('abcd');
    void machine.flush();
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    expect(service.bodies('updateDrop')).toEqual([{ note: 'ab' }]);
    service.release('updateDrop');
    await vi.advanceTimersByTimeAsync(0);
    expect(service.bodies('updateDrop')).toEqual([{ note: 'ab' }, { note: 'abcd' }]);
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    expect(service.count('updateDrop')).toBe(2);
  });

  it('commits a note 5 s after the last change, and a single link only when the page goes', async () => {
    const service = draftService();
    const note = page(service).machine;
    note.setText('a thought');
    await vi.advanceTimersByTimeAsync(COMMIT_DELAY_MS - 1000);
    note.setText('a longer thought');
    await vi.advanceTimersByTimeAsync(COMMIT_DELAY_MS - 1);
    expect(service.count('commitDraft')).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    // Saved first, so the commit reads the last text.
    expect(service.ops()).toEqual(['createDraft', 'updateDrop', 'commitDraft']);
    note.setText('a longer thought, edited');
    await vi.advanceTimersByTimeAsync(COMMIT_DELAY_MS);
    const end = await note.close();
    expect(service.count('commitDraft')).toBe(1);
    expect(end).toMatchObject({ outcome: 'committed', draftId: 'draft-1' });

    const link = page(service).machine;
    link.setText('https://example.com/page');
    await vi.advanceTimersByTimeAsync(COMMIT_DELAY_MS * 3);
    expect(service.count('commitDraft')).toBe(1);
    await link.close();
    expect(service.log.at(-1)).toEqual({ op: 'commitDraft', id: 'draft-2' });
  });

  it('commits a draft on leaving, and keeps it to one commit', async () => {
    const service = draftService();
    const { machine } = page(service);
    machine.setText('https://example.com/page');
    await machine.leave();
    expect(service.ops()).toEqual(['createDraft', 'commitDraft']);
    await machine.leave();
    await machine.close();
    expect(service.count('commitDraft')).toBe(1);
  });

  it('discards a draft left blank without files, and lets a failed commit go again', async () => {
    const service = draftService();
    const blank = page(service).machine;
    blank.setText('x');
    blank.setText('');
    expect(await blank.close()).toEqual({ outcome: 'discarded', draftId: 'draft-1' });
    expect(service.bodies('bulkDelete')).toEqual([{ ids: ['draft-1'] }]);
    expect(await page(service).machine.close()).toEqual({ outcome: 'nothing' });

    const files = page(service).machine;
    await files.attachFiles();
    expect(service.bodies('createDraft').at(-1)).toEqual({ note: null, title: null });

    const note = page(service).machine;
    note.setText('kept');
    service.fail('commitDraft', 1);
    await vi.advanceTimersByTimeAsync(COMMIT_DELAY_MS);
    expect(service.count('commitDraft')).toBe(1);
    expect(await note.close()).toMatchObject({ outcome: 'committed' });
    expect(service.count('commitDraft')).toBe(2);
  });

  it('retries saves after 1, 2, 5 and 10 s, shows "failed" after the fourth failure, and retries now on Retry', async () => {
    const service = draftService();
    const { machine, states } = page(service);
    machine.setText('a');
    await vi.advanceTimersByTimeAsync(0);
    service.fail('updateDrop', 6);
    machine.setText('ab');
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    const attempts = () => service.count('updateDrop');
    expect(attempts()).toBe(1);
    for (const [wait, expected] of [
      [1_000, 2],
      [2_000, 3],
      [5_000, 4],
    ] as const) {
      await vi.advanceTimersByTimeAsync(wait - 1);
      expect(attempts()).toBe(expected - 1);
      await vi.advanceTimersByTimeAsync(1);
      expect(attempts()).toBe(expected);
    }
    expect(machine.saveState).toBe('failed');
    expect(states).toEqual(['saving', 'saved', 'saving', 'retrying', 'failed']);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(attempts()).toBe(5);
    machine.retry();
    await vi.advanceTimersByTimeAsync(0);
    expect(attempts()).toBe(6);
    expect(machine.saveState).toBe('retrying');
    await vi.advanceTimersByTimeAsync(1_000);
    expect(attempts()).toBe(7);
    expect(machine.saveState).toBe('saved');
    expect(service.drops.get('draft-1')?.note).toBe('ab');
  });

  it('closes only after the creation and the last save, and commits what was typed last', async () => {
    const service = draftService();
    const { machine } = page(service);
    service.hold('createDraft');
    machine.setText('first');
    machine.setText('first and last');
    const closing = machine.close();
    await vi.advanceTimersByTimeAsync(COMMIT_DELAY_MS);
    expect(service.ops()).toEqual(['createDraft']);
    service.hold('updateDrop');
    service.release('createDraft');
    await vi.advanceTimersByTimeAsync(0);
    expect(service.ops()).toEqual(['createDraft', 'updateDrop']);
    service.release('updateDrop');
    const end = await closing;
    expect(service.ops()).toEqual(['createDraft', 'updateDrop', 'commitDraft']);
    expect(end).toMatchObject({ outcome: 'committed', answer: { created: true } });
    expect(service.drops.get('draft-1')?.note).toBe('first and last');
  });

  it('retries the creation too, and stops when the draft is deleted elsewhere', async () => {
    const service = draftService();
    const { machine, gone } = page(service);
    service.fail('createDraft', 2);
    machine.setText('offline text');
    await vi.advanceTimersByTimeAsync(1_000 + 2_000);
    expect(service.count('createDraft')).toBe(3);
    expect(machine.id).toBe('draft-1');
    service.fail('updateDrop', 1, 404);
    machine.setText('offline text, more');
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    expect(gone).toHaveBeenCalledOnce();
    machine.setText('after it went');
    await vi.advanceTimersByTimeAsync(COMMIT_DELAY_MS * 2);
    expect(await machine.close()).toEqual({ outcome: 'nothing' });
    expect(service.count('updateDrop')).toBe(1);
    expect(service.count('commitDraft')).toBe(0);
  });

  it('lets a second page go its own way while the first closes', async () => {
    const service = draftService();
    const first = page(service).machine;
    const second = page(service).machine;
    first.setText('first page');
    second.setText('second page');
    await vi.advanceTimersByTimeAsync(0);
    await first.close();
    second.setText('second page, more');
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    expect(service.log.filter((entry) => entry.id === 'draft-2')).toEqual([
      { op: 'updateDrop', id: 'draft-2', body: { note: 'second page, more' } },
    ]);
    expect(service.drops.get('draft-2')?.status).toBe('draft');
    await vi.advanceTimersByTimeAsync(COMMIT_DELAY_MS);
    expect(service.drops.get('draft-2')?.status).toBe('ready');
  });

  it('keeps a title the service picked through later saves, and hands the committed text on', async () => {
    const service = draftService();
    const committed: string[] = [];
    const machine = new DraftMachine({
      client: service.client,
      onCommitted: (id, text) => committed.push(`${id}: ${text}`),
    });
    machine.setText('a note');
    await vi.advanceTimersByTimeAsync(COMMIT_DELAY_MS);
    expect(committed).toEqual(['draft-1: a note']);
    const drop = service.drops.get('draft-1');
    if (drop) service.drops.set(drop.id, { ...drop, title: 'Picked by the service' });
    for (const text of ['a note, edited', 'a note, edited twice']) {
      machine.setText(text);
      await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    }
    expect(service.bodies('updateDrop')).toEqual([
      { note: 'a note, edited' },
      { note: 'a note, edited twice' },
    ]);
    expect(service.drops.get('draft-1')?.title).toBe('Picked by the service');
  });
});
