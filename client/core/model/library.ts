/** Lists are sorted by `position`. */
export interface Category {
  /** 1 to 64 of a-z, 0-9 and `-`. */
  slug: string;
  name: string;
  description: string;
  position: number;
  /** Drops placed here go straight to the Archive. */
  autoArchive: boolean;
}

/** The pseudo-category of drops none of whose categories is known. */
export const OTHER_CATEGORY = 'other';

export interface Project {
  id: string;
  name: string;
  /** An emoji or short text, or an icon reference (`ph:` or `lucide:` and a name). */
  icon: string | null;
  color: string | null;
  position: number;
}
