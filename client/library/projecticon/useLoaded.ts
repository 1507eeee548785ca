import { useEffect, useState } from 'react';

/**
 * What `load` gives, once it has come (null before, and after a failure: the place keeps its
 * stand-in); `now` is what is already at hand. Nothing loads while `wanted` is false.
 */
export function useLoaded<T>(load: () => Promise<T>, now: T | null, wanted = true): T | null {
  const [value, setValue] = useState<T | null>(now);
  useEffect(() => {
    if (!wanted) return;
    let live = true;
    load()
      .then((loaded) => live && setValue(() => loaded))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [load, wanted]);
  return value ?? now;
}
