import type { Drop } from '../drop';

let counter = 0;

/** A drop with plain defaults: a read, unarchived web link saved at noon on 1 March 2025. */
export function makeDrop(fields: Partial<Drop> = {}): Drop {
  counter += 1;
  const id = fields.id ?? `drop-${String(counter).padStart(5, '0')}`;
  return {
    id,
    kind: 'link',
    platform: 'web',
    url: null,
    originalUrl: null,
    title: null,
    summary: null,
    text: null,
    note: null,
    noteTruncated: false,
    categories: [],
    category: null,
    aiCategories: [],
    tags: [],
    aiTags: [],
    projectIds: [],
    favorite: false,
    archived: false,
    pinnedAt: null,
    reviewedAt: '2025-03-01T12:00:00.000Z',
    savedAt: '2025-03-01T12:00:00.000Z',
    updatedAt: '2025-03-01T12:00:00.000Z',
    deletedAt: null,
    publishedAt: null,
    status: 'ready',
    error: null,
    author: null,
    addedBy: null,
    slack: { channelId: '', permalink: null },
    via: null,
    thumbnailUrl: null,
    media: [],
    stats: null,
    attachments: null,
    file: null,
    ...fields,
  };
}

export function fileRecord(name: string, ext: string, mime = ''): NonNullable<Drop['file']> {
  return {
    id: `file-${name}`,
    name,
    ext,
    mime,
    size: 1000,
    class: 'other',
    state: 'ready',
    textStatus: 'ready',
    version: 1,
  };
}
