import { describe, expect, it } from 'vitest';
import type { Drop } from './drop';
import { authorLabel, sourceLabel } from './labels';
import { isValidIcon, projectLabel, storedProjectColor } from './projectRules';
import { relatedDropKind } from './sources';
import { normaliseTag, sameTag } from './tags';
import { placeholderWorkspace } from './workspace';

const t = (key: string, options: Record<string, unknown> = {}) =>
  key === 'library.platforms.x'
    ? 'X'
    : key === 'library.addedVia'
      ? `${String(options.name)} via ${String(options.via)}`
      : String(options.defaultValue ?? key);

type Labelled = Pick<Drop, 'author' | 'addedBy' | 'via' | 'platform' | 'slack'>;
const drop = (fields: Partial<Labelled>): Labelled => ({
  author: null,
  addedBy: null,
  via: null,
  platform: 'web',
  slack: { channelId: 'C1', permalink: null },
  ...fields,
});
const ann = { id: 'm1', name: 'Ann', image: null };

describe('tags', () => {
  it.each([
    ['  #Rust ', 'rust'],
    ['##Two Words', 'two words'],
    ['# spaced', 'spaced'],
    ['ÉTÉ', 'été'],
    ['#', ''],
  ])('normalises %j to %j', (raw, tag) => {
    expect(normaliseTag(raw)).toBe(tag);
  });

  it('compares tags after normalising', () => {
    expect(sameTag('#Idea ', 'idea')).toBe(true);
    expect(sameTag('idea', 'ideas')).toBe(false);
  });
});

describe('project rules', () => {
  it.each([
    ['#A0B1C2', '#a0b1c2'],
    ['brown', 'teal'],
    ['pink', 'pink'],
    ['Pink', null],
    ['#a0b1c', null],
  ])('stores the colour %s as %s', (color, stored) => {
    expect(storedProjectColor(color)).toBe(stored);
  });

  it.each([
    ['ph:airplane-tilt', true],
    ['lucide:x2', true],
    ['ph:', false],
    ['lucide:Air', false],
    ['ph:air-', false],
    ['Trip ideas 2026!', true],
    ['a long text icon!', false],
    ['👨‍👩‍👧‍👦', true],
  ])('icon %s is valid: %s', (icon, valid) => {
    expect(isValidIcon(icon)).toBe(valid);
  });

  it('labels a project with its icon unless the icon is a reference', () => {
    expect(projectLabel({ name: 'Trip', icon: '✈️' })).toBe('✈️ Trip');
    expect(projectLabel({ name: 'Trip', icon: 'ph:airplane' })).toBe('Trip');
    expect(projectLabel({ name: 'Trip', icon: null })).toBe('Trip');
  });
});

describe('stand-ins', () => {
  it('shows related drops of other kinds as links', () => {
    expect(['note', 'post', ''].map(relatedDropKind)).toEqual(['note', 'link', 'link']);
  });

  it('makes a placeholder for a workspace known only by id', () => {
    expect(placeholderWorkspace('w1')).toEqual({
      id: 'w1',
      name: '',
      slug: 'w1',
      logo: null,
      personal: false,
      role: 'member',
    });
  });
});

describe('labels', () => {
  it.each([
    ['the localised source', drop({ platform: 'x' }), 'X'],
    ['the source id without a catalogue entry', drop({ platform: 'kakao' }), 'kakao'],
    ['the agent client of an agent drop', drop({ platform: 'agent', via: 'Claude' }), 'Claude'],
    ['the source of an agent drop without a client', drop({ platform: 'agent' }), 'agent'],
  ])('source label: %s', (_, value, label) => {
    expect(sourceLabel(value, t)).toBe(label);
  });

  it.each([
    ['the author name', drop({ author: { name: 'Bo', handle: '@bo', avatarUrl: null } }), 'Bo'],
    [
      'the handle without a name',
      drop({ author: { name: null, handle: '@bo', avatarUrl: null } }),
      '@bo',
    ],
    ['the member who added an agent drop', drop({ platform: 'agent', addedBy: ann }), 'Ann'],
    [
      'the member and the agent client',
      drop({ slack: { channelId: 'agent', permalink: null }, addedBy: ann, via: 'Cursor' }),
      'Ann via Cursor',
    ],
    ['nobody for a drop of a person without an author', drop({ addedBy: ann }), ''],
  ])('author label: %s', (_, value, label) => {
    expect(authorLabel(value, t)).toBe(label);
  });
});
