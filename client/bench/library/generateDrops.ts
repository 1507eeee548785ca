import type { Drop } from '../../core/model/drop';
import type { Category } from '../../core/model/library';
import { SOURCES } from '../../core/model/sources';

const WORDS = (
  'design system notes travel recipe pasta guide react layout python data chart video ' +
  'review interview climate music jazz garden coffee camera budget launch roadmap research ' +
  'paper study story photo city night market ocean mountain team hiring remote startup tips'
).split(' ');
const TAGS = Array.from({ length: 400 }, (_, i) => `${WORDS[i % WORDS.length]}-${i}`);
const KINDS = ['link', 'link', 'link', 'link', 'image', 'file', 'note'] as const;
const FILES = [
  ['report.pdf', 'pdf', 'application/pdf'],
  ['budget.xlsx', 'xlsx', ''],
  ['deck.pptx', 'pptx', ''],
  ['notes.md', 'md', 'text/markdown'],
  ['song.mp3', 'mp3', 'audio/mpeg'],
] as const;

export const BENCH_CATEGORIES: Category[] = [
  'articles',
  'videos',
  'tools',
  'inspiration',
  'recipes',
  'other',
].map((slug, position) => ({
  slug,
  name: slug[0]?.toUpperCase() + slug.slice(1),
  description: '',
  position,
  autoArchive: false,
}));

/** A deterministic pseudo-random sequence, so every run measures the same library. */
function random(seed: number) {
  let state = seed;
  return () => {
    // In 32-bit arithmetic: a product past 2^53 would lose the low bits, and the sequence repeat.
    state = (Math.imul(state, 1_103_515_245) + 12_345) & 0x7fffffff;
    return state / 0x7fffffff;
  };
}

/** Newest first, as the service lists them. */
export function generateDrops(count: number, seed = 7): Drop[] {
  const next = random(seed);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(next() * list.length)] as T;
  const start = Date.UTC(2024, 0, 1);
  const span = Date.UTC(2026, 0, 1) - start;
  const drops = Array.from({ length: count }, (_, index): Drop => {
    const kind = pick(KINDS);
    const platform = kind === 'file' || kind === 'image' ? 'upload' : pick(SOURCES);
    const saved = new Date(start + Math.floor(next() * span)).toISOString();
    const words = Array.from({ length: 3 + Math.floor(next() * 6) }, () => pick(WORDS));
    const file = kind === 'file' ? pick(FILES) : null;
    const titled = next() > 0.15;
    const id = `00000000-0000-4000-8000-${String(index).padStart(12, '0')}`;
    return {
      id,
      kind,
      platform,
      url: kind === 'link' ? `https://${pick(WORDS)}.example.com/${words.join('-')}` : null,
      originalUrl: null,
      title: titled ? words.join(' ') : null,
      summary: next() > 0.5 ? `${words.reverse().join(' ')}. More about it.` : null,
      text: null,
      note: kind === 'note' ? `# ${words.join(' ')}\n\nBody text` : null,
      noteTruncated: false,
      categories: next() > 0.2 ? [pick(BENCH_CATEGORIES).slug] : [],
      category: null,
      aiCategories: [],
      tags: Array.from({ length: Math.floor(next() * 4) }, () => pick(TAGS)),
      aiTags: [],
      projectIds: [],
      favorite: next() > 0.95,
      archived: next() > 0.9,
      pinnedAt: next() > 0.9995 ? saved : null,
      reviewedAt: next() > 0.2 ? saved : null,
      savedAt: saved,
      updatedAt: saved,
      deletedAt: null,
      publishedAt: null,
      status: 'ready',
      error: null,
      author:
        next() > 0.4
          ? { name: `${pick(WORDS)} ${pick(WORDS)}`, handle: null, avatarUrl: null }
          : null,
      addedBy: null,
      slack: { channelId: '', permalink: null },
      via: null,
      thumbnailUrl: null,
      media: [],
      stats: null,
      attachments: null,
      file: file
        ? {
            id: `f${index}`,
            name: file[0],
            ext: file[1],
            mime: file[2],
            size: 1000,
            class: 'other',
            state: 'ready',
            textStatus: 'ready',
            version: 1,
          }
        : null,
    };
  });
  return drops.sort((a, b) => (a.savedAt < b.savedAt ? 1 : a.savedAt > b.savedAt ? -1 : 0));
}
