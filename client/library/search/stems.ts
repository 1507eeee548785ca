import { charCount } from './query';

// Longest first only for reading: every particle a word ends with gives a stem of its own.
const PARTICLES = [
  '에서부터',
  '으로부터',
  '에서',
  '에게',
  '한테',
  '까지',
  '부터',
  '으로',
  '이랑',
  '처럼',
  '보다',
  '하고',
  '에',
  '을',
  '를',
  '이',
  '가',
  '은',
  '는',
  '의',
  '로',
  '와',
  '과',
  '도',
  '만',
  '랑',
];

const HANGUL = /\p{Script=Hangul}/u;

/**
 * The Korean word without each particle it ends with, where at least two characters remain:
 * 카페에서 gives 카페, and 서울에서부터 gives both 서울 and 서울에서.
 */
export function koreanStems(word: string): string[] {
  if (!HANGUL.test(word)) return [];
  const stems: string[] = [];
  for (const particle of PARTICLES) {
    if (!word.endsWith(particle)) continue;
    const stem = word.slice(0, -particle.length);
    if (charCount(stem) >= 2 && !stems.includes(stem)) stems.push(stem);
  }
  return stems;
}
