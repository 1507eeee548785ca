import type { Drop } from '../../core/model/drop';
import type { FileKind } from '../../core/model/fileRules';
import { weakMapMemoize } from 'reselect';
import { effectiveCategories } from './categories';
import { dropExtension, dropFileKind, dropType, siteHost, type DropType } from './dropType';
import { displayTitle, type DisplayTitle } from './title';

/** What the library derives from one drop; a new drop object gets new facts. */
export interface DropFacts {
  type: DropType;
  fileKind: FileKind | null;
  ext: string | null;
  title: DisplayTitle;
  site: string | null;
  /** `savedAt` in milliseconds. */
  savedMs: number;
}

export const dropFacts = weakMapMemoize((drop: Drop): DropFacts => ({
  type: dropType(drop),
  fileKind: dropFileKind(drop),
  ext: dropExtension(drop),
  title: displayTitle(drop),
  site: siteHost(drop),
  savedMs: Date.parse(drop.savedAt),
}));

/** Effective categories, kept per drop object and per category list. */
export const dropCategories = weakMapMemoize(effectiveCategories);
