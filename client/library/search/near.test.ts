import { makeDrop } from '../../core/model/testing/makeDrop';
import { entryOf } from './entries';
import { isNear } from './near';
import { koreanStems } from './stems';
import { Vocabulary } from './vocabulary';

describe('near words', () => {
  test.each<[string, string, boolean]>([
    ['restaurant', 'restaurant', false],
    ['restaurent', 'restaurant', true],
    ['resturant', 'restaurant', true],
    ['restaurannt', 'restaurant', true],
    ['retsaurant', 'restaurant', true],
    ['rsetaurant', 'restaurant', true],
    ['restrnt', 'restaurant', false],
    ['resturent', 'restaurant', false],
    // A longer word is near when its beginning is one substitution or swap away.
    ['restaurent', 'restaurantes', true],
    ['restuarant', 'restaurantes', true],
    ['resturant', 'restaurants', false],
    // One character longer counts only as one put in.
    ['restaurent', 'restaurants', false],
    ['design', 'designers', false],
    ['desing', 'designers', true],
    ['카페에서서', '카페에서도', true],
    ['𝐁olds', '𝐂olds', true],
  ])('%j and %j: %s', (query, word, near) => {
    expect(isNear(query, word)).toBe(near);
  });

  test.each<[string, string[]]>([
    ['카페에서', ['카페']],
    ['서울에서부터', ['서울', '서울에서']],
    ['친구와', ['친구']],
    ['학교에', ['학교']],
    ['책을', []],
    ['사과', []],
    ['restaurant', []],
  ])('the stems of %j', (word, stems) => {
    expect(koreanStems(word)).toEqual(stems);
  });

  test('the vocabulary holds words of four characters or more from all fields but text and platform, and its near words follow it as it grows', () => {
    const vocabulary = new Vocabulary();
    vocabulary.add(
      entryOf(
        makeDrop({
          title: 'Tiny cat resturant',
          text: 'restaurants galore',
          url: 'https://example.com/bistro',
        }),
      ),
    );
    expect(vocabulary.near('restaurant')).toEqual(['resturant']);
    expect(vocabulary.near('bistros')).toEqual(['bistro']);
    expect(vocabulary.near('tinny')).toEqual(['tiny']);
    expect(vocabulary.near('cats')).toEqual([]);
    expect(vocabulary.near('galores')).toEqual([]);
    vocabulary.add(entryOf(makeDrop({ summary: 'A restaurent nearby' })));
    expect(vocabulary.near('restaurant')).toEqual(['resturant', 'restaurent']);
  });
});
