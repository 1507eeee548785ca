import { describe, expect, test } from 'vitest';
import { makeDrop } from '../../core/model/testing/makeDrop';
import type { Drop } from '../../core/model/drop';
import { dropMenuGroups, type MenuContext } from './menuItems';
import { offeredGroups } from './runMenuItem';

const context: MenuContext = { view: 'all', assistant: false, removal: null };
const labels = (drops: Drop[], ctx: MenuContext = context) =>
  dropMenuGroups(drops, ctx).map((group) => group.map((item) => item.label));

describe('the drop menu’s items', () => {
  test('one link drop: opening and copying its link, the changes, then delete', () => {
    const link = makeDrop({ url: 'https://example.com/a' });
    expect(labels([link])).toEqual([
      ['open', 'openOriginal', 'copyLink'],
      ['favorite', 'pin', 'addToProject', 'addToCategory', 'tags', 'archive', 'readAgain'],
      ['delete'],
    ]);
  });

  test('a note without a link copies and duplicates; a Slack link opens in Slack', () => {
    const note = makeDrop({ kind: 'note', note: 'Buy milk', status: 'draft' });
    expect(labels([note])[0]).toEqual(['open', 'copyContents', 'duplicate']);
    // A draft is not read again.
    expect(labels([note])[1]).not.toContain('readAgain');
    const slack = makeDrop({
      url: 'https://example.com',
      slack: { channelId: 'C1', permalink: 'https://slack.example/p1' },
    });
    expect(labels([slack])[0]).toEqual(['open', 'openOriginal', 'copyLink', 'openInSlack']);
  });

  test('several drops: toggles say off only when every drop has them; delete counts', () => {
    const drops = [
      makeDrop({ favorite: true, archived: true, pinnedAt: '2025-03-01T00:00:00Z' }),
      makeDrop({ favorite: true, archived: true }),
    ];
    const groups = dropMenuGroups(drops, { view: 'archive', assistant: true, removal: null });
    expect(groups.map((group) => group.map((item) => item.label))).toEqual([
      ['unfavorite', 'pin', 'addToProject', 'addToCategory', 'tags', 'unarchive', 'askAiMany'],
      ['deleteMany'],
    ]);
    expect(groups[1]?.[0]?.values).toEqual({ count: 2 });
  });

  test('the view’s removal comes before delete, named by what it takes the drops out of', () => {
    const drops = [makeDrop(), makeDrop()];
    const last = (removal: MenuContext['removal']) =>
      labels(drops, { view: 'tag:x', assistant: false, removal }).at(-1);
    expect(last({ kind: 'tag', tag: 'x' })).toEqual(['removeTag', 'deleteMany']);
    expect(last({ kind: 'project', projectId: 'p1' })).toEqual(['removeFromProject', 'deleteMany']);
    expect(last({ kind: 'category', slug: 'news' })).toEqual(['removeFromCategory', 'deleteMany']);
    expect(last(null)).toEqual(['deleteMany']);
  });

  test('the Trash offers opening, restoring and deleting for good', () => {
    expect(labels([makeDrop()], { view: 'trash', assistant: true, removal: null })).toEqual([
      ['open'],
      ['restore', 'deleteForever'],
    ]);
  });

  test('items whose action is missing are left out, and so are groups left empty', () => {
    const groups = dropMenuGroups([makeDrop()], context);
    const offered = offeredGroups(groups, { toggleFavorite: () => undefined });
    expect(offered.map((group) => group.map((item) => item.id))).toEqual([['open'], ['favorite']]);
  });
});
