import type { Timestamp } from './drop';

export interface SessionUser {
  id: string;
  /** Falls back to the e-mail address. */
  name: string;
  email: string;
  image: string | null;
}

export interface PersonRef {
  name: string;
  image: string | null;
}

export interface Comment {
  id: string;
  /** Mentions are written `@[Name](user:<memberId>)`. */
  body: string;
  /** Null for a former member. */
  author: PersonRef | null;
  createdAt: Timestamp;
  editedAt: Timestamp | null;
  mine: boolean;
}

export interface InboxItem {
  id: string;
  author: PersonRef | null;
  drop: { id: string; title: string | null; url: string | null };
  commentId: string;
  excerpt: string | null;
  createdAt: Timestamp;
  /** Null means unread. */
  readAt: Timestamp | null;
}

export interface InboxPage {
  items: InboxItem[];
  unread: number;
}
