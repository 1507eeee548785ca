import type { Drop } from '../../core/model/drop';
import { generateDrops } from '../library/generateDrops';

function random(seed: number) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

// A vocabulary with a long tail, as a real library has: a few words everywhere, most rare. The
// words typed in the benchmark stand where topical words do, a few hundred places down, so that
// each is in some hundreds to thousands of the drops.
const SYLLABLES = 'ka ri to mu sel van dor pli gra nex qui bo lum tar fen osh ze wy'.split(' ');
const FREQUENT = 'the and for with how from your this that about what new'.split(' ');
const TOPICAL: [number, string][] = [
  [40, 'notes'],
  [150, 'review'],
  [300, 'draft'],
  [400, 'restaurant'],
  [450, '레스토랑'],
  [500, '카페'],
  [550, '서울'],
  [600, 'naïve'],
  [650, 'résumé'],
  [700, 'seoul'],
  [800, 'straße'],
  [900, 'café'],
];

function vocabulary(next: () => number): string[] {
  const words = [...FREQUENT];
  while (words.length < 20_000) {
    const length = 2 + Math.floor(next() * 3);
    words.push(
      Array.from({ length }, () => SYLLABLES[Math.floor(next() * SYLLABLES.length)]).join(''),
    );
  }
  for (const [rank, word] of TOPICAL) words.splice(rank, 0, word);
  return words;
}

/** The generated library's drops with texts drawn from the long-tailed vocabulary. */
export function searchableDrops(count: number): Drop[] {
  const next = random(11);
  const words = vocabulary(next);
  // Zipf-like: the word of rank r is drawn about 1/r as often as the first.
  const word = () => words[Math.floor(Math.exp(next() * Math.log(words.length))) - 1] as string;
  const text = (length: number) => Array.from({ length }, word).join(' ');
  return generateDrops(count).map((drop, index) => ({
    ...drop,
    title: drop.title === null ? null : text(4 + Math.floor(next() * 7)),
    summary: drop.summary === null ? null : `${text(15 + Math.floor(next() * 15))}.`,
    note: drop.note === null && index % 9 !== 0 ? drop.note : text(20),
    text: index % 3 === 0 ? text(60 + Math.floor(next() * 60)) : null,
    tags: drop.tags.map(() => word()),
    author: drop.author && { ...drop.author, name: `${word()} ${word()}` },
  }));
}
