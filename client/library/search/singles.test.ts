import { makeDrop } from '../../core/model/testing/makeDrop';
import { entryOf } from './entries';
import { gradeFields } from './grade';
import { FIELD_COUNT, SITE_BONUS, WEIGHTS } from './scoring';
import { SINGLE_SCALE, symbolOf } from './singles';

/** A letter's score the way any word is scored, one occurrence at a time. */
function graded(drop: Parameters<typeof entryOf>[0], letter: string): number {
  const grades = new Float64Array(FIELD_COUNT);
  gradeFields(entryOf(drop), letter, grades);
  return Math.round(
    WEIGHTS.reduce((sum, weight, field) => sum + weight * (grades[field] as number), 0) *
      SINGLE_SCALE,
  );
}

describe('the table of single letters and digits', () => {
  const drops = [
    makeDrop({
      title: 'A day in Rome',
      tags: ['r', 'travel'],
      summary: 'x marks the spot',
      note: 'Plan B',
    }),
    makeDrop({
      title: 'Café ２０２５',
      text: 'ｘ in full width, 𝐱 in bold, and 9 lives',
      categories: ['misc'],
    }),
    // More than 40 occurrences, all inside words, before one that stands alone.
    makeDrop({ text: `${'xa '.repeat(45)}a`, note: 'ab a' }),
    makeDrop({ title: '서울 a카페 b', author: { name: 'Q', handle: '@q', avatarUrl: null } }),
  ];
  const letters = 'abcdefghijklmnopqrstuvwxyz0123456789'.split('');

  test.each(drops.map((drop, at) => [at, drop] as const))(
    'drop %i scores every letter as grading each occurrence does',
    (_at, drop) => {
      const singles = entryOf(drop).singles;
      for (const letter of letters) {
        expect(singles[symbolOf(letter)], letter).toBe(graded(drop, letter));
      }
    },
  );

  test('a site name of one letter earns its bonus', () => {
    const drop = makeDrop({ url: 'https://x.com/someone/status/1' });
    expect(entryOf(drop).singles[symbolOf('x')]).toBe(
      graded(drop, 'x') + SITE_BONUS * SINGLE_SCALE,
    );
  });
});
