import { describe, expect, test } from 'vitest';
import { formatDateTime, formatListTime, formatRelativeTime, formatShortDate } from './dates';
import { formatByteSize, formatCompactNumber, formatDuration } from './numbers';

const NOW = new Date(2025, 5, 15, 12, 0, 0);
const ago = (ms: number) => new Date(NOW.getTime() - ms);
const MIN = 60_000;
const HOUR = 60 * MIN;
const DAY = 24 * HOUR;

describe.each([
  {
    locale: 'en',
    relative: [null, '5 min. ago', '3 hr. ago', 'yesterday', '3 days ago', 'in 2 hr.'],
    list: [
      'Just now',
      '5 min. ago',
      '3 hr. ago',
      'yesterday',
      '6 days ago',
      'Jun 1',
      'Dec 25, 2024',
    ],
    shortDate: ['Jun 1', 'Dec 25, 2024'],
    compact: ['999', '1.2K', '3.4M'],
    duration: ['1 sec', '45 sec', '2 min', '2 hr', '2 hr 5 min'],
    bytes: ['512 bytes', '1.5 kB', '12 MB', '2.0 GB', '1,024 TB'],
  },
  {
    locale: 'ko',
    relative: [null, '5분 전', '3시간 전', '어제', '3일 전', '2시간 후'],
    list: ['방금', '5분 전', '3시간 전', '어제', '6일 전', '6월 1일', '2024년 12월 25일'],
    shortDate: ['6월 1일', '2024년 12월 25일'],
    compact: ['999', '1.2천', '340만'],
    duration: ['1초', '45초', '2분', '2시간', '2시간 5분'],
    bytes: ['512바이트', '1.5kB', '12MB', '2.0GB', '1,024TB'],
  },
])('formatting in $locale', (row) => {
  const { locale } = row;

  test('relative time: none under a minute, then whole minutes, hours, days', () => {
    const values = [
      ago(30_000),
      ago(5 * MIN + 59_000),
      ago(3 * HOUR + 59 * MIN),
      ago(DAY),
      ago(3 * DAY + HOUR),
      new Date(NOW.getTime() + 2 * HOUR),
    ];
    expect(values.map((value) => formatRelativeTime(value, locale, NOW))).toEqual(row.relative);
  });

  test('list time by calendar day, then a short date', () => {
    const justNow = row.list[0] ?? '';
    const values = [
      ago(59_000),
      ago(5 * MIN),
      ago(3 * HOUR),
      new Date(2025, 5, 14, 23, 30),
      new Date(2025, 5, 9, 8, 0),
      new Date(2025, 5, 1, 9, 0),
      new Date(2024, 11, 25, 9, 0),
    ];
    expect(values.map((value) => formatListTime(value, justNow, locale, NOW))).toEqual(row.list);
  });

  test('short date shows the year only when it is not this year', () => {
    const values = [new Date(2025, 5, 1), new Date(2024, 11, 25)];
    expect(values.map((value) => formatShortDate(value, locale, NOW))).toEqual(row.shortDate);
  });

  test('date and time name the year, the day and the time', () => {
    expect(formatDateTime(NOW, locale)).toMatch(/2025.*15|15.*2025/);
    expect(formatDateTime(NOW, locale)).toMatch(/12:00/);
  });

  test('compact numbers, durations and byte sizes', () => {
    expect([999, 1234, 3_400_000].map((n) => formatCompactNumber(n, locale))).toEqual(row.compact);
    expect([0.2, 45, 61, 7200, 7500].map((s) => formatDuration(s, locale))).toEqual(row.duration);
    expect(
      [512, 1536, 12.4 * 1024 ** 2, 2 * 1024 ** 3, 1024 ** 5].map((b) => formatByteSize(b, locale)),
    ).toEqual(row.bytes);
  });
});
