import { useEffect } from 'react';
import { useStore } from 'zustand';
import { measuresTime } from '../derive/filters';
import type { Library } from '../store/createLibrary';

/** How often a time range reads the clock again, so "Today" lets go of yesterday past midnight. */
export const FILTER_CLOCK_MS = 30_000;

/** Moves the filters' clock on while a time range is set, and only then. */
export function useFilterClock(library: Library): void {
  const timed = useStore(library.store, (state) => measuresTime(state.filters));
  useEffect(() => {
    if (!timed) return;
    const timer = setInterval(library.readClock, FILTER_CLOCK_MS);
    return () => clearInterval(timer);
  }, [library, timed]);
}
