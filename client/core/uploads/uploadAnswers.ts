import { MAX_PARTS, type PartUrl } from '../model/uploadRequests';
import { z } from '../model/zod';
import { UploadFailure } from './uploadFailure';

const count = z.int().positive();

/** How the parts of a multipart upload are cut: every part but the last is `partSize` long. */
export interface PartLayout {
  size: number;
  partSize: number;
  parts: number;
}

const startSchema = z.object({
  uploadId: z.string().min(1),
  duplicate: z.boolean().default(false),
  method: z.enum(['put', 'multipart']).optional(),
});
const putSchema = z.object({
  url: z.string().min(1),
  headers: z.record(z.string(), z.string()).default({}),
});
const multipartSchema = z.object({
  partSize: count,
  parts: count.max(MAX_PARTS),
  expiresAt: z.string(),
});

/** The answer of `begin`: nothing to send, one PUT, or parts. */
export type UploadStart = { uploadId: string } & (
  | { duplicate: true }
  | ({ duplicate: false; method: 'put' } & z.output<typeof putSchema>)
  | ({ duplicate: false; method: 'multipart' } & z.output<typeof multipartSchema>)
);

const statusSchema = z.object({
  method: z.enum(['put', 'multipart']),
  size: z.number(),
  partSize: count,
  parts: count.max(MAX_PARTS),
  expiresAt: z.string(),
  done: z.array(z.object({ partNumber: z.int(), size: z.number(), etag: z.string() })),
});

export type UploadStatus = z.output<typeof statusSchema>;

/** Size of part `n` (from 1): `partSize`, and the remainder for the last. */
export function partLength(layout: PartLayout, n: number): number {
  return n < layout.parts ? layout.partSize : layout.size - layout.partSize * (layout.parts - 1);
}

function read<T>(schema: z.ZodType<T>, answer: unknown): T {
  const parsed = schema.safeParse(answer);
  if (!parsed.success) throw new UploadFailure('invalid_body', 0, parsed.error);
  return parsed.data;
}

/** The layout cuts the file into its parts: the last is neither empty nor longer than the rest. */
function cuts(layout: PartLayout): boolean {
  const last = partLength(layout, layout.parts);
  return last > 0 && last <= layout.partSize;
}

/** The answer of `begin`, refused with `invalid_body` when it cannot cut this file. */
export function readUploadStart(answer: unknown, size: number): UploadStart {
  const { uploadId, duplicate, method } = read(startSchema, answer);
  if (duplicate) return { uploadId, duplicate };
  if (method === undefined) throw new UploadFailure('invalid_body');
  if (method === 'put') return { uploadId, duplicate, method, ...read(putSchema, answer) };
  const multipart = read(multipartSchema, answer);
  if (!cuts({ ...multipart, size })) throw new UploadFailure('invalid_body');
  return { uploadId, duplicate, method, ...multipart };
}

export function readUploadStatus(answer: unknown): UploadStatus {
  return read(statusSchema, answer);
}

/** Whether a status still describes a multipart upload of this many bytes that can be cut. */
export function continuable(status: UploadStatus, size: number): boolean {
  return status.method === 'multipart' && status.size === size && cuts({ ...status, size });
}

const partUrlsSchema = z.object({
  parts: z.array(z.object({ partNumber: z.int(), url: z.string().min(1) })),
});

/** The addresses an answer gives; one it does not give fails the part that needed it. */
export function readPartUrls(answer: unknown): PartUrl[] {
  const parsed = partUrlsSchema.safeParse(answer);
  return parsed.success ? parsed.data.parts : [];
}
