import { UploadFailure } from './uploadFailure';

/** Files up to this size are hashed before they are sent, so the service can spot duplicates. */
export const HASHED_MAX_BYTES = 67_108_864;

export type Sha256 = (data: ArrayBuffer) => Promise<ArrayBuffer>;

/** The bytes of one piece of the file, read once; a piece that is short or unreadable fails. */
export async function readSlice(file: Blob, start: number, length: number): Promise<ArrayBuffer> {
  let data: ArrayBuffer;
  try {
    data = await file.slice(start, start + length).arrayBuffer();
  } catch (error) {
    // The platform refuses a file that changed on disk after it was chosen.
    throw new UploadFailure('file_unreadable', 0, error);
  }
  if (data.byteLength !== length) throw new UploadFailure('file_unreadable');
  return data;
}

/** Lower-case hex SHA-256 of the whole file, or null when it is too large or cannot be hashed. */
export async function fileSha256(file: Blob, sha256: Sha256 | null): Promise<string | null> {
  if (!sha256 || file.size > HASHED_MAX_BYTES) return null;
  const digest = new Uint8Array(await sha256(await readSlice(file, 0, file.size)));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

/**
 * A short digest of a piece of the file (128 bits of its SHA-256), small enough to keep per part.
 * The piece is read for it alone and let go, so no part stays in memory while it is sent.
 */
export async function digestOf(
  file: Blob,
  start: number,
  length: number,
  sha256: Sha256,
): Promise<string> {
  const digest = new Uint8Array(await sha256(await readSlice(file, start, length))).subarray(0, 16);
  return btoa(String.fromCharCode(...digest));
}
