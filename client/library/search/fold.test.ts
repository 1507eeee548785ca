import { fold } from './fold';
import { foldMapped } from './mappedFold';

// Texts whose folded form has another length than their own, piece by piece.
const tricky = {
  'decomposed accent': 'Cafe\u0301 au lait',
  'composed accent': 'Café Crème',
  'sharp s': 'Straße',
  'dotted capital I': 'İstanbul',
  ligature: 'ﬁnal ﬁle',
  'full width': 'ＴＥＳＳＥＬ ２０２５',
  'Hangul, composed': '서울에서 카페',
  'Hangul, decomposed': '서울에서 카페'.normalize('NFD'),
  'Hangul compatibility jamo': 'ㅋㅋ ㅎㅏ',
  'final sigma': 'ΟΔΟΣ οδος',
  'astral letters': '𝐁old 😀 text',
  'a mark with nothing before it': '\u0301abc',
};

describe('fold', () => {
  test.each<[string, string]>([
    ['Café', 'cafe'],
    ['NAÏVE', 'naive'],
    ['Straße', 'strasse'],
    ['İstanbul', 'istanbul'],
    ['ﬁle', 'file'],
    ['ＡＢＣ１２３', 'abc123'],
    ['ΟΔΟΣ', 'οδοσ'],
    ['한국'.normalize('NFD'), '한국'],
  ])('%j reads as %j', (text, folded) => {
    expect(fold(text)).toBe(folded);
  });

  test.each(Object.entries(tricky))(
    '%s: folded with its way back, it folds as a whole does',
    (_name, text) => {
      expect(foldMapped(text).text).toBe(fold(text));
    },
  );

  test('each folded range maps back to the pieces it came from', () => {
    const text = tricky['decomposed accent'];
    const folded = foldMapped(text);
    expect(folded.text).toBe('cafe au lait');
    // The folded "e" came from "e" and its accent together.
    expect(folded.original(3, 4)).toEqual([3, 5]);
    expect(folded.original(5, 7)).toEqual([6, 8]);
    expect(folded.original(12, 12)).toEqual([text.length, text.length]);
  });
});
