import { NOTE_MAX_LENGTH } from './dropRequests';
import { slug, tag, trimmed, uuid, uuidList } from './requestFields';
import { z } from './zod';

export const MAX_PARTS = 10_000;
const partNumber = z.int().min(1).max(MAX_PARTS);

/** POST /files/uploads */
export const beginUploadSchema = z.strictObject({
  name: trimmed(1, 255),
  size: z.int().positive(),
  mime: z.string().max(255),
  sha256: z
    .string()
    .regex(/^[0-9a-f]{64}$/)
    .optional(),
  dropId: uuid.optional(),
});

/** POST /files/uploads/{id}/parts */
export const partUrlsSchema = z.strictObject({
  partNumbers: z.array(partNumber).min(1).max(100),
});

/** The drop fields a caller hands over when an upload completes. */
export const uploadDropFieldsSchema = z.strictObject({
  projectId: uuid.nullable().optional(),
  projectIds: uuidList(0, 20).optional(),
  categories: z.array(slug).max(10).optional(),
  tags: z.array(tag).max(20).optional(),
  note: z.string().max(NOTE_MAX_LENGTH).nullable().optional(),
  parentDropId: uuid.nullable().optional(),
});

/** POST /files/uploads/{id}/complete */
export const completeUploadSchema = uploadDropFieldsSchema.extend({
  parts: z
    .array(z.strictObject({ partNumber, etag: z.string().min(1) }))
    .max(MAX_PARTS)
    .optional(),
});

export type BeginUpload = z.input<typeof beginUploadSchema>;
export type PartUrlsRequest = z.input<typeof partUrlsSchema>;
export type UploadDropFields = z.input<typeof uploadDropFieldsSchema>;
export type CompleteUpload = z.input<typeof completeUploadSchema>;

export interface PartUrl {
  partNumber: number;
  url: string;
}
