/**
 * The virtualiser's rows follow a scroll in React's own batch, not synchronously inside every
 * scroll event: under a fast wheel several scroll events land in one frame, and drawing the rows
 * for each of them in turn held the page for longer than a frame.
 */
export const BATCHED_SCROLL = { useFlushSync: false } as const;
