import { linkAddress, MAX_IDS, slug, tag, trimmed, uuid, uuidList } from './requestFields';
import { z } from './zod';

export const NOTE_MAX_LENGTH = 100_000;
const note = z.string().max(NOTE_MAX_LENGTH);
const title = trimmed(0, 500);

/** PATCH /drops/{id} */
export const dropPatchSchema = z.strictObject({
  title: title.nullable().optional(),
  categories: z.array(slug).max(10).optional(),
  category: trimmed(0, 64).nullable().optional(),
  tags: z.array(tag).max(20).optional(),
  favorite: z.boolean().optional(),
  archived: z.boolean().optional(),
  pinned: z.boolean().optional(),
  reviewed: z.boolean().optional(),
  note: note.nullable().optional(),
});

const bulkPatchSchema = z
  .strictObject({
    favorite: z.boolean().optional(),
    archived: z.boolean().optional(),
    pinned: z.boolean().optional(),
    reviewed: z.boolean().optional(),
    addCategories: z.array(slug).min(1).max(10).optional(),
    removeCategories: z.array(slug).min(1).max(10).optional(),
    addTags: z.array(tag).min(1).max(20).optional(),
    removeTags: z.array(tag).min(1).max(20).optional(),
    addToProject: uuid.optional(),
    removeFromProject: uuid.optional(),
  })
  .refine((patch) => Object.keys(patch).length > 0, { params: { code: 'empty_patch' } });

/** POST /drops/bulk */
export const bulkUpdateSchema = z.strictObject({
  ids: uuidList(1, MAX_IDS),
  patch: bulkPatchSchema,
});

/** POST /drops/bulk-delete, bulk-restore and bulk-purge */
export const dropIdsSchema = z.strictObject({ ids: uuidList(1, MAX_IDS) });

/** POST /new-drop */
export const newDropSchema = z.strictObject({
  url: linkAddress.nullable().optional(),
  note: note.nullable().optional(),
  title: title.nullable().optional(),
  categories: z.array(slug).max(10).optional(),
  tags: z.array(tag).max(20).optional(),
  projectIds: uuidList(0, 20).optional(),
});

/** POST /new-drop/draft */
export const draftSchema = z.strictObject({
  note: note.nullable(),
  title: title.nullable().optional(),
});

/** POST /new-drop/{id}/links */
export const noteLinksSchema = z.strictObject({ urls: z.array(linkAddress).min(1).max(20) });

export type DropPatch = z.input<typeof dropPatchSchema>;
export type BulkUpdate = z.input<typeof bulkUpdateSchema>;
export type BulkPatch = BulkUpdate['patch'];
export type DropIds = z.input<typeof dropIdsSchema>;
export type NewDrop = z.input<typeof newDropSchema>;
export type DraftFields = z.input<typeof draftSchema>;
export type NoteLinks = z.input<typeof noteLinksSchema>;
