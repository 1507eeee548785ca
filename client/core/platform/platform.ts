export type Platform = 'macos' | 'windows';

/** A Mac's web view says so in its user agent; every other desktop is treated as Windows. */
export function detectPlatform(userAgent: string): Platform {
  return /mac/i.test(userAgent) ? 'macos' : 'windows';
}

/** Decided once per page. */
export const platform: Platform = detectPlatform(navigator.userAgent);
