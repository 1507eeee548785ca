// The drop lists the client's benchmarks load: drops shaped as the service sends them, newest
// first, with text of a realistic length, the same on every run.

function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

/** `count` drops, newest first, as the service's list answer. */
export function dropList(count) {
  const next = random(42);
  const words = 'link post note tessel library cache design travel recipe music video paper'.split(
    ' ',
  );
  const text = (n) =>
    Array.from({ length: n }, () => words[Math.floor(next() * words.length)]).join(' ');
  const time = (i) => new Date(Date.UTC(2024, 0, 1) + i * 60_000).toISOString();
  const drops = Array.from({ length: count }, (_, i) => ({
    id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
    kind: 'link',
    platform: i % 3 === 0 ? 'x' : 'web',
    url: `https://example.com/${i}/${text(2).replace(/ /g, '-')}`,
    originalUrl: null,
    title: text(6),
    summary: text(30),
    text: null,
    note: null,
    noteTruncated: false,
    categories: [words[i % words.length]],
    category: words[i % words.length],
    aiCategories: [],
    tags: [words[i % 5], words[(i + 3) % 7]],
    aiTags: [words[i % 4]],
    projectIds: [],
    favorite: i % 11 === 0,
    archived: i % 17 === 0,
    pinnedAt: i % 9973 === 500 ? time(count) : null,
    reviewedAt: i % 2 === 0 ? time(count - i) : null,
    savedAt: time(count - i),
    updatedAt: time(count - i),
    deletedAt: null,
    publishedAt: null,
    status: 'ready',
    error: null,
    author: { name: text(2), handle: `@user${i % 900}`, avatarUrl: null },
    addedBy: null,
    slack: { channelId: 'C0TESSEL', permalink: null },
    via: null,
    thumbnailUrl: `https://example.com/thumbs/${i}.jpg`,
    media: [{ type: 'image', url: `https://example.com/media/${i}.jpg`, width: 800, height: 600 }],
    stats: null,
    attachments: null,
    file: null,
  }));
  return { drops, serverTime: time(count + 1), deletedIds: [] };
}
