// Local search: the shared operations every part of the client finds drops by their words with.
export { fold } from './fold';
export { foldMapped, type FoldedText } from './mappedFold';
export { parse, type ParsedQuery } from './query';
export { koreanStems } from './stems';
export { isNear } from './near';
export { createSearcher, forgetVocabulary, rank, type Searcher } from './searcher';
export { highlight, type Range } from './highlight';
export {
  clockTime,
  localPassage,
  passageDisplay,
  placeLabel,
  type PassageSource,
  type SearchHit,
} from './passage';
export {
  forgetSearch,
  readRecent,
  rememberDrop,
  rememberSearch,
  setSearchUser,
  RECENT_LIMIT,
  type RecentActivity,
  type RecentEntry,
} from './recent';
export { insideSearch, setInsideService, type InsideAnswer, type InsideService } from './inside';
