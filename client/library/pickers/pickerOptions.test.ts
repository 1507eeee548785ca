import { describe, expect, test } from 'vitest';
import { makeDrop } from '../../core/model/testing/makeDrop';
import type { Category, Project } from '../../core/model/library';
import {
  creatableName,
  filterOptions,
  pickEffect,
  pickerOptions,
  tagFromText,
  type PickerSource,
} from './pickerOptions';

const project = (id: string, name: string, position: number): Project => ({
  id,
  name,
  icon: null,
  color: null,
  position,
});
const category = (slug: string, name: string, position: number): Category => ({
  slug,
  name,
  description: '',
  position,
  autoArchive: false,
});

const source: PickerSource = {
  projects: [project('p1', 'Reading list', 0), project('p2', 'Trip', 1)],
  categories: [category('news', 'News', 0), category('tools', 'Tools', 1)],
  tagUses: [
    ['design', 9],
    ['ideas', 5],
    ['café', 2],
  ],
};

describe('picker options', () => {
  const drops = [
    makeDrop({ projectIds: ['p1'], categories: ['news'], tags: ['ideas', 'café'] }),
    makeDrop({ projectIds: ['p1', 'p2'], categories: [], tags: ['ideas', 'old'] }),
  ];

  test('each option is on, off or mixed over the targeted drops, in its kind’s order', () => {
    expect(pickerOptions('project', source, drops).map((o) => [o.key, o.state])).toEqual([
      ['p1', 'on'],
      ['p2', 'mixed'],
    ]);
    expect(pickerOptions('category', source, drops).map((o) => [o.label, o.state])).toEqual([
      ['News', 'mixed'],
      ['Tools', 'off'],
    ]);
  });

  test('tags that the drops carry come first, then the rest by use, uncounted tags included', () => {
    expect(pickerOptions('tag', source, drops).map((o) => [o.key, o.state])).toEqual([
      ['ideas', 'on'],
      ['café', 'mixed'],
      ['old', 'mixed'],
      ['design', 'off'],
    ]);
  });

  test('the find text keeps labels that contain it, folded as search folds, at most 20', () => {
    const options = pickerOptions('tag', source, drops);
    expect(filterOptions(options, ' CAFE ').map((o) => o.key)).toEqual(['café']);
    expect(filterOptions(options, 'sig').map((o) => o.key)).toEqual(['design']);
    const many = Array.from({ length: 30 }, (_, i) => ({
      key: `t${i}`,
      label: `t${i}`,
      state: 'off' as const,
    }));
    expect(filterOptions(many, '')).toHaveLength(20);
  });

  test.each([
    ['tag', 'Ideas', null],
    ['tag', '#Big Plans ', 'big-plans'],
    ['tag', '   ', null],
    ['tag', 'x'.repeat(49), null],
    ['project', 'trip', null],
    ['project', ' Trip 2 ', 'Trip 2'],
    ['category', 'NEWS', null],
    ['category', 'Recipes', 'Recipes'],
  ] as const)('a %s typed as “%s” can be made as %s', (kind, text, made) => {
    expect(creatableName(kind, pickerOptions(kind, source, drops), text)).toBe(made);
  });

  test('picking an option every drop has takes it off; a mixed or off option is added to all', () => {
    expect(pickEffect({ state: 'on' })).toBe('remove');
    expect(pickEffect({ state: 'mixed' })).toBe('add');
    expect(pickEffect({ state: 'off' })).toBe('add');
    expect(tagFromText('  #Road   Trip ')).toBe('road-trip');
  });
});
