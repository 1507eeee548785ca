import type { FileClass } from './fileRules';
import type { DropKind, Source } from './sources';

/** ISO 8601 in UTC; compared as strings. */
export type Timestamp = string;

export interface DropAuthor {
  name: string | null;
  handle: string | null;
  avatarUrl: string | null;
}

export interface DropMember {
  id: string;
  name: string;
  image: string | null;
}

export interface DropSlack {
  /** `agent` marks drops saved by an agent through an API key. */
  channelId: string;
  permalink: string | null;
}

export interface DropMedia {
  type: 'image' | 'video';
  url: string;
  width: number | null;
  height: number | null;
}

export interface DropStats {
  likes: number | null;
  views: number | null;
  comments: number | null;
}

export interface DropAttachments {
  count: number;
  thumbnailUrl: string | null;
}

export interface DropFile {
  id: string;
  name: string;
  /** Lower case, without the dot. */
  ext: string;
  /** May be empty. */
  mime: string;
  size: number;
  class: FileClass;
  /** `pending` while the file is still being stored. */
  state: string;
  /** `ready`, `pending`, or anything else when there is no text. */
  textStatus: string;
  version: number;
}

export interface Drop {
  id: string;
  kind: DropKind;
  platform: Source;
  url: string | null;
  originalUrl: string | null;
  title: string | null;
  summary: string | null;
  text: string | null;
  note: string | null;
  noteTruncated: boolean;
  categories: string[];
  category: string | null;
  aiCategories: string[];
  tags: string[];
  aiTags: string[];
  projectIds: string[];
  favorite: boolean;
  archived: boolean;
  pinnedAt: Timestamp | null;
  reviewedAt: Timestamp | null;
  savedAt: Timestamp;
  updatedAt: Timestamp;
  deletedAt: Timestamp | null;
  publishedAt: Timestamp | null;
  /** `ready`, `failed`, or any other value while the service is still reading. */
  status: string;
  error: string | null;
  author: DropAuthor | null;
  addedBy: DropMember | null;
  slack: DropSlack;
  via: string | null;
  thumbnailUrl: string | null;
  media: DropMedia[];
  stats: DropStats | null;
  attachments: DropAttachments | null;
  file: DropFile | null;
}

export interface DropList {
  drops: Drop[];
  /** Sent back as `updatedSince` next time. */
  serverTime: Timestamp;
  /** Empty for a full list. */
  deletedIds: string[];
}

export interface DropsAnswer {
  drops: Drop[];
}

export interface NoteAnswer {
  note: string | null;
}

/** Whether an agent saved the drop through an API key. */
export function savedByAgent(drop: Pick<Drop, 'platform' | 'slack'>): boolean {
  return drop.platform === 'agent' || drop.slack?.channelId === 'agent';
}
