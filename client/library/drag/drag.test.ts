import { describe, expect, test } from 'vitest';
import { edgeStep } from './edgeScroll';
import type { DropTarget } from '../changes/dropTargets';
import { parseTargetValue, targetValue } from './dropTargets';

describe('drop targets', () => {
  test.each<DropTarget>([
    { kind: 'category', slug: 'news' },
    { kind: 'project', projectId: '2b7c-44' },
    { kind: 'tag', tag: 'a:b' },
    { kind: 'favorites' },
    { kind: 'archive' },
    { kind: 'trash' },
  ])('%o is named and read back', (target) => {
    expect(parseTargetValue(targetValue(target))).toEqual(target);
  });

  test.each(['', 'inbox', 'tag:', 'platform:x', null])('“%s” names no target', (value) => {
    expect(parseTargetValue(value)).toBeNull();
  });
});

describe('edge scrolling', () => {
  test('scrolls within 48 pixels of an edge, faster closer to it, up to 20 a frame', () => {
    expect(edgeStep(300, 100, 600)).toBe(0);
    expect(edgeStep(100, 100, 600)).toBe(-20);
    expect(edgeStep(124, 100, 600)).toBe(-10);
    expect(edgeStep(700, 100, 600)).toBe(20);
    expect(edgeStep(660, 100, 600)).toBe(4);
    expect(edgeStep(50, 100, 600)).toBe(0);
  });

  test('a short area scrolls within a third of its height', () => {
    expect(edgeStep(130, 100, 90)).toBe(0);
    expect(edgeStep(115, 100, 90)).toBe(-10);
  });
});
