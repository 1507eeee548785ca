/** How long polling stays fast after the user's own actions, so the service's work shows soon. */
export const BOOST_MS = {
  /** Asking the service to read a drop again. */
  reprocess: 60_000,
  manualSync: 15_000,
  /** Creating a drop that the service created anew. */
  newDrop: 30_000,
  /** Committing a draft into a new drop. */
  committedDraft: 30_000,
  /** Saving links from a note when at least one was saved. */
  noteLinks: 30_000,
  /** Re-tagging a note when it was re-tagged. */
  retag: 30_000,
} as const;
