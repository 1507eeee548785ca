const DAY = 86_400_000;

export const TIME_RANGES = ['today', '7d', '30d', '90d', 'year'] as const;
export type TimeRange = (typeof TIME_RANGES)[number];

const DAYS: Record<Exclude<TimeRange, 'today'>, number> = {
  '7d': 7,
  '30d': 30,
  '90d': 90,
  year: 365,
};

/** The earliest time (ms) a drop may be saved at to fall in the range; null for unknown ranges. */
export function rangeStart(range: string, now: number): number | null {
  if (range === 'today') {
    const date = new Date(now);
    return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
  }
  const days = DAYS[range as keyof typeof DAYS];
  return days === undefined ? null : now - days * DAY;
}
