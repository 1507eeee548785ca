import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { changedSpan, isLargeEdit, RETAG_DELAY_MS, Retagger } from './retag';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

it.each([
  ['abc', 'abc', 0],
  ['abcdef', 'abXYef', 2],
  ['abc', 'abcdef', 3],
  ['aaaa', 'aa', 2],
  ['', 'new', 3],
])('%j to %j changes %i characters', (before, after, span) => {
  expect(changedSpan(before, after)).toBe(span);
});

it.each([
  ['x'.repeat(1000), `${'x'.repeat(1000)}${'y'.repeat(299)}`, false],
  ['x'.repeat(1000), `${'x'.repeat(1000)}${'y'.repeat(300)}`, true],
  ['0123456789', '0123456789abc', false],
  ['0123456789', '0123456789abcd', true],
])('an edit of %#: large %s', (committed, now, large) => {
  expect(isLargeEdit(committed, now)).toBe(large);
});

it('re-tags a minute after a large edit of the committed note, once, or at once on close', async () => {
  const retagNote = vi.fn(async () => ({ retagged: true }));
  const retagger = new Retagger({ retagNote });
  retagger.edited('a long rewrite before any commit');
  retagger.committedWith('draft-1', '0123456789');
  retagger.edited('0123456789a');
  await vi.advanceTimersByTimeAsync(RETAG_DELAY_MS);
  expect(retagNote).not.toHaveBeenCalled();

  retagger.edited('0123456789abcd');
  retagger.edited('0123456789abcdef');
  await vi.advanceTimersByTimeAsync(RETAG_DELAY_MS - 1);
  expect(retagNote).not.toHaveBeenCalled();
  await vi.advanceTimersByTimeAsync(1);
  expect(retagNote).toHaveBeenCalledTimes(1);
  expect(retagNote).toHaveBeenCalledWith('draft-1');

  // Measured against the text re-tagged last; closing sends the scheduled one now.
  retagger.edited('0123456789abcdefg');
  await retagger.flush();
  expect(retagNote).toHaveBeenCalledTimes(1);
  retagger.edited('totally different text');
  await retagger.flush();
  expect(retagNote).toHaveBeenCalledTimes(2);
  await vi.advanceTimersByTimeAsync(RETAG_DELAY_MS);
  expect(retagNote).toHaveBeenCalledTimes(2);
});
