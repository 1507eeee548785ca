import { afterEach, describe, expect, it } from 'vitest';
import { localResumeStore, resumeKey, type ResumeRecord } from './resumeStore';

afterEach(() => window.localStorage.clear());

const NOW = Date.parse('2025-03-01T12:00:00.000Z');

function record(
  key: string,
  savedAt: number,
  expiresAt = '2025-03-02T00:00:00.000Z',
): ResumeRecord {
  return {
    key,
    uploadId: `up-${savedAt}`,
    name: 'a.pdf',
    size: 10,
    loaded: 4,
    savedAt,
    sha256: null,
    expiresAt,
    parts: { '1': 'digest' },
  };
}

describe('the resume store', () => {
  it('keys a file by scope, name, size and time', () => {
    const file = new File(['abc'], 'a "quoted".pdf', { lastModified: 7 });
    expect(resumeKey('ws-1:drop-2', file)).toBe('["ws-1:drop-2","a \\"quoted\\".pdf",3,7]');
  });

  it('lists live records newest first and drops expired and unreadable ones', () => {
    const store = localResumeStore(() => NOW);
    store.save(record('old', 1));
    store.save(record('new', 3));
    store.save(record('expired', 2, '2025-03-01T11:59:59.000Z'));
    window.localStorage.setItem('tessel.upload:odd', JSON.stringify({ uploadId: 'x' }));
    window.localStorage.setItem('tessel.upload:moved', JSON.stringify(record('elsewhere', 4)));
    window.localStorage.setItem('tessel.other', JSON.stringify(record('other', 5)));

    expect(store.list().map((kept) => kept.key)).toEqual(['new', 'old']);
    expect(window.localStorage.getItem('tessel.upload:expired')).toBeNull();
    expect(window.localStorage.getItem('tessel.upload:odd')).toBeNull();
    expect(window.localStorage.getItem('tessel.other')).not.toBeNull();
    expect(store.get('new')).toEqual(record('new', 3));
    store.remove('new');
    expect(store.get('new')).toBeNull();
  });
});
