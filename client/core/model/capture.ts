import type { Drop } from './drop';
import type { DropKind, Source } from './sources';

export interface LinkPreview {
  url: string;
  platform: Source;
  kind: DropKind;
  title: string | null;
  text: string | null;
  imageUrl: string | null;
  author: { name: string | null; handle: string | null } | null;
  /** The drop already saved with this link. */
  existingId: string | null;
  error: string | null;
}

export interface CreatedDrop {
  drop: Drop;
  created: boolean;
}

export interface DraftAnswer {
  drop: Drop;
}

/** `drop` may be another drop already saved with the link, or absent when a blank draft went away. */
export interface CommitAnswer {
  drop?: Drop;
  created: boolean;
  kind?: DropKind;
}

export interface RetagAnswer {
  retagged: boolean;
}

export interface NoteLink {
  url: string;
  dropId: string;
  state: 'saved' | 'existing';
}

export interface NoteLinksAnswer {
  links: NoteLink[];
}
