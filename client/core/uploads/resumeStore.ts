import { readJson, removeKey, storedNames, writeJson } from '../storage/storage';
import { storageKeys, UPLOAD_PREFIX } from '../storage/storageKeys';
import { z } from '../model/zod';

/** What is kept of an unfinished multipart upload so that the same file can continue it later. */
export interface ResumeRecord {
  /** The resume key: scope, file name, size and last-modified time. */
  key: string;
  uploadId: string;
  name: string;
  size: number;
  /** Bytes confirmed so far. */
  loaded: number;
  /** Milliseconds since the epoch. */
  savedAt: number;
  /** The file's SHA-256 when it was hashed: a file that differs is refused before anything else. */
  sha256: string | null;
  /** When the service forgets the upload; the record goes with it. */
  expiresAt: string;
  /**
   * A digest of each confirmed part, by part number. Name, size and time alone do not tell two
   * files apart, so a part counts as sent for a later file only when that file's bytes match.
   */
  parts: Record<string, string>;
}

const recordSchema = z.object({
  key: z.string(),
  uploadId: z.string().min(1),
  name: z.string(),
  size: z.number(),
  loaded: z.number(),
  savedAt: z.number(),
  sha256: z.string().nullable(),
  expiresAt: z.string(),
  parts: z.record(z.string(), z.string()),
});

export interface ResumeStore {
  /** The live record under the key; an expired or unreadable one is dropped. */
  get(key: string): ResumeRecord | null;
  save(record: ResumeRecord): void;
  remove(key: string): void;
  /** Every live record, newest first. */
  list(): ResumeRecord[];
}

/** The key of a file's record: the JSON text of scope, name, size and last-modified time. */
export function resumeKey(scope: string, file: File): string {
  return JSON.stringify([scope, file.name, file.size, file.lastModified]);
}

/** The records in the web view's local storage; `now` tells which have expired. */
export function localResumeStore(now: () => number): ResumeStore {
  const read = (key: string): ResumeRecord | null => {
    const stored = readJson(storageKeys.upload(key));
    if (stored === undefined) return null;
    const parsed = recordSchema.safeParse(stored);
    const live =
      parsed.success && parsed.data.key === key && Date.parse(parsed.data.expiresAt) > now();
    if (live) return parsed.data;
    removeKey(storageKeys.upload(key));
    return null;
  };
  return {
    get: read,
    save: (record) => writeJson(storageKeys.upload(record.key), record),
    remove: (key) => removeKey(storageKeys.upload(key)),
    list: () =>
      storedNames('local', UPLOAD_PREFIX)
        .map((name) => read(name.slice(UPLOAD_PREFIX.length)))
        .filter((record) => record !== null)
        .sort((a, b) => b.savedAt - a.savedAt),
  };
}
