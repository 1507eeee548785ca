import { describe, expect, it } from 'vitest';
import { linkIdentity } from './linkIdentity';
import { findWebLinks } from './webLinks';

// [address, normalised address, identity key]
const cases: [string, string, string][] = [
  // Other sites: tracking parameters out, the rest sorted, no trailing slash, no fragment.
  ['https://example.com/', 'https://example.com/', 'url:example.com'],
  ['https://Example.COM/a/b/', 'https://example.com/a/b', 'url:example.com/a/b'],
  [
    'https://example.com/a?utm_source=x&b=2&a=1#top',
    'https://example.com/a?a=1&b=2',
    'url:example.com/a?a=1&b=2',
  ],
  [
    'https://example.com/a?UTM_Medium=x&fbclid=1&gclid=2',
    'https://example.com/a',
    'url:example.com/a',
  ],
  [
    'https://example.com/a?si=1&igshid=2&_ga=3&amp=1&outputType=amp',
    'https://example.com/a',
    'url:example.com/a',
  ],
  ['https://user:secret@example.com/p', 'https://example.com/p', 'url:example.com/p'],
  ['http://www.example.com/news/', 'http://www.example.com/news', 'url:example.com/news'],
  ['https://m.example.com/news', 'https://m.example.com/news', 'url:example.com/news'],
  ['https://www.m.example.com/news', 'https://www.m.example.com/news', 'url:example.com/news'],
  ['https://mobile.example.co.uk/a', 'https://mobile.example.co.uk/a', 'url:example.co.uk/a'],
  [
    'https://amp.example.com/story/amp',
    'https://amp.example.com/story/amp',
    'url:example.com/story',
  ],
  [
    'https://en.m.wikipedia.org/wiki/Tea',
    'https://en.m.wikipedia.org/wiki/Tea',
    'url:en.wikipedia.org/wiki/Tea',
  ],
  ['https://m.com/a', 'https://m.com/a', 'url:m.com/a'],
  [
    'https://example.com/docs/index.html',
    'https://example.com/docs/index.html',
    'url:example.com/docs',
  ],
  [
    'https://example.com/index.php?page=2',
    'https://example.com/index.php?page=2',
    'url:example.com?page=2',
  ],
  ['https://example.com/a?b=%20c', 'https://example.com/a?b=+c', 'url:example.com/a?b=+c'],
  // AMP caches stand for the page.
  [
    'https://www.google.com/amp/s/example.com/story?x=1',
    'https://example.com/story?x=1',
    'url:example.com/story?x=1',
  ],
  [
    'https://www.google.co.uk/amp/example.com/story',
    'http://example.com/story',
    'url:example.com/story',
  ],
  [
    'https://example-com.cdn.ampproject.org/c/s/example.com/a/amp',
    'https://example.com/a/amp',
    'url:example.com/a',
  ],
  [
    'https://www.google.com/search?q=tea',
    'https://www.google.com/search?q=tea',
    'url:google.com/search?q=tea',
  ],
  // X and its former domain.
  [
    'https://twitter.com/someone/status/1234567890?s=20',
    'https://x.com/someone/status/1234567890',
    'x:1234567890',
  ],
  [
    'https://mobile.twitter.com/someone/status/42/photo/1',
    'https://x.com/someone/status/42',
    'x:42',
  ],
  ['https://x.com/someone/statuses/42', 'https://x.com/someone/status/42', 'x:42'],
  ['https://x.com/i/web/status/42', 'https://x.com/i/web/status/42', 'x:42'],
  ['https://www.x.com/someone/', 'https://x.com/someone', 'url:x.com/someone'],
  // Instagram and its short domain.
  [
    'https://www.instagram.com/p/AbC_1-x/?igsh=z',
    'https://www.instagram.com/p/AbC_1-x/',
    'instagram:AbC_1-x',
  ],
  ['https://instagram.com/reels/Code9', 'https://www.instagram.com/reel/Code9/', 'instagram:Code9'],
  ['https://instagr.am/tv/Tv1/', 'https://www.instagram.com/tv/Tv1/', 'instagram:Tv1'],
  [
    'https://www.instagram.com/someone/p/Code2/',
    'https://www.instagram.com/p/Code2/',
    'instagram:Code2',
  ],
  [
    'https://www.instagram.com/someone/',
    'https://www.instagram.com/someone',
    'url:instagram.com/someone',
  ],
  // Threads, both domains.
  [
    'https://www.threads.net/@someone/post/C1x2?xmt=1',
    'https://www.threads.com/@someone/post/C1x2',
    'threads:C1x2',
  ],
  [
    'https://threads.com/@someone/post/C1x2/',
    'https://www.threads.com/@someone/post/C1x2',
    'threads:C1x2',
  ],
  // Reddit, its labels and its short links.
  [
    'https://old.reddit.com/r/tea/comments/AbC12/title/',
    'https://www.reddit.com/r/tea/comments/AbC12/title',
    'reddit:abc12',
  ],
  [
    'https://np.reddit.com/r/tea/COMMENTS/xyz9/',
    'https://www.reddit.com/r/tea/COMMENTS/xyz9',
    'reddit:xyz9',
  ],
  ['https://redd.it/xyz9', 'https://www.reddit.com/comments/xyz9', 'reddit:xyz9'],
  ['https://m.reddit.com/r/tea/', 'https://www.reddit.com/r/tea', 'url:reddit.com/r/tea'],
  // LinkedIn, its regional hosts and its shortener.
  [
    'https://uk.linkedin.com/posts/someone_activity-7123456789012345678-abcd?utm_source=x',
    'https://www.linkedin.com/posts/someone_activity-7123456789012345678-abcd',
    'linkedin:7123456789012345678',
  ],
  [
    'https://www.linkedin.com/feed/update/urn:li:activity:7123456789012345678/',
    'https://www.linkedin.com/feed/update/urn:li:activity:7123456789012345678',
    'linkedin:7123456789012345678',
  ],
  [
    'https://www.linkedin.com/feed/update/urn%3Ali%3AugcPost%3A7000000000001/',
    'https://www.linkedin.com/feed/update/urn%3Ali%3AugcPost%3A7000000000001',
    'linkedin:7000000000001',
  ],
  [
    'https://www.linkedin.com/embed/feed/update/urn:li:share:7000000000002',
    'https://www.linkedin.com/embed/feed/update/urn:li:share:7000000000002',
    'linkedin:7000000000002',
  ],
  [
    'https://www.linkedin.com/posts/activity-123',
    'https://www.linkedin.com/posts/activity-123',
    'url:linkedin.com/posts/activity-123',
  ],
  ['https://lnkd.in/abc/', 'https://lnkd.in/abc', 'url:lnkd.in/abc'],
  // YouTube: every way to a video, and lists.
  [
    'https://youtu.be/dQw4w9WgXcQ?t=42&si=x',
    'https://www.youtube.com/watch?v=dQw4w9WgXcQ',
    'youtube:dQw4w9WgXcQ',
  ],
  [
    'https://m.youtube.com/watch?v=dQw4w9WgXcQ&list=PL1&t=3',
    'https://www.youtube.com/watch?v=dQw4w9WgXcQ',
    'youtube:dQw4w9WgXcQ',
  ],
  [
    'https://music.youtube.com/watch?feature=share&v=abc_DEF-1',
    'https://www.youtube.com/watch?v=abc_DEF-1',
    'youtube:abc_DEF-1',
  ],
  [
    'https://www.youtube.com/shorts/Short1?feature=share',
    'https://www.youtube.com/shorts/Short1',
    'youtube:Short1',
  ],
  ['https://www.youtube.com/live/Live1', 'https://www.youtube.com/watch?v=Live1', 'youtube:Live1'],
  [
    'https://www.youtube.com/embed/Emb1?autoplay=1',
    'https://www.youtube.com/watch?v=Emb1',
    'youtube:Emb1',
  ],
  ['https://youtube.com/v/Old1', 'https://www.youtube.com/watch?v=Old1', 'youtube:Old1'],
  [
    'https://www.youtube.com/playlist?list=PL1&si=x',
    'https://www.youtube.com/playlist?list=PL1',
    'url:youtube.com/playlist?list=PL1',
  ],
  [
    'https://www.youtube.com/@channel/',
    'https://www.youtube.com/@channel',
    'url:youtube.com/@channel',
  ],
  // TikTok and its short hosts, which keep their host.
  [
    'https://www.tiktok.com/@someone/video/7123456789?is_from_webapp=1',
    'https://www.tiktok.com/@someone/video/7123456789',
    'tiktok:7123456789',
  ],
  [
    'https://m.tiktok.com/@someone/photo/71234',
    'https://www.tiktok.com/@someone/photo/71234',
    'tiktok:71234',
  ],
  ['https://vm.tiktok.com/ZMabc/', 'https://vm.tiktok.com/ZMabc', 'url:vm.tiktok.com/ZMabc'],
  // GitHub.
  ['https://github.com/Owner/Repo.git', 'https://github.com/Owner/Repo', 'github:owner/repo'],
  [
    'https://www.github.com/Owner/Repo/?tab=readme',
    'https://github.com/Owner/Repo',
    'github:owner/repo',
  ],
  [
    'https://github.com/Owner/Repo/issues/1',
    'https://github.com/Owner/Repo/issues/1',
    'url:github.com/Owner/Repo/issues/1',
  ],
  // Pinterest, its country domains and its shortener.
  [
    'https://www.pinterest.co.uk/pin/123456/sent/?invite_code=x',
    'https://www.pinterest.com/pin/123456/',
    'pinterest:123456',
  ],
  [
    'https://de.pinterest.com/pin/some-title--98765',
    'https://www.pinterest.com/pin/some-title--98765/',
    'pinterest:some-title--98765',
  ],
  ['https://pin.it/AbCd', 'https://pin.it/AbCd', 'url:pin.it/AbCd'],
  // Bluesky.
  [
    'https://bsky.app/profile/Some.BSKY.social/post/3kabc',
    'https://bsky.app/profile/Some.BSKY.social/post/3kabc',
    'bluesky:some.bsky.social/3kabc',
  ],
  // Facebook, its short domain and its video host.
  [
    'https://m.facebook.com/story.php?story_fbid=1&id=2&ref=x&__tn__=y',
    'https://www.facebook.com/story.php?story_fbid=1&id=2',
    'url:facebook.com/story.php?story_fbid=1&id=2',
  ],
  [
    'https://fb.com/watch/?v=55&t=1',
    'https://www.facebook.com/watch?v=55',
    'url:facebook.com/watch?v=55',
  ],
  [
    'https://mbasic.facebook.com/someone/',
    'https://www.facebook.com/someone',
    'url:facebook.com/someone',
  ],
  ['https://fb.watch/abc/', 'https://fb.watch/abc', 'url:fb.watch/abc'],
  // Hosts that only look like a platform's.
  ['https://notx.com/a/status/1', 'https://notx.com/a/status/1', 'url:notx.com/a/status/1'],
  [
    'https://youtube.com.evil.example/watch?v=abc',
    'https://youtube.com.evil.example/watch?v=abc',
    'url:youtube.com.evil.example/watch?v=abc',
  ],
];

describe('link identity', () => {
  it.each(cases)('%s', (address, url, key) => {
    expect(linkIdentity(address)).toMatchObject({ url, key });
  });

  it('is null for whatever is not a web address, and never throws', () => {
    const refused = [
      '',
      'not a link',
      'ftp://example.com/a',
      'mailto:a@example.com',
      'javascript:alert(1)',
      'https://',
      '//example.com',
      'https://exa mple.com',
    ];
    for (const address of refused) expect(linkIdentity(address)).toBeNull();
    const odd = [
      'https://www.linkedin.com/posts/%E0%A4%A',
      'https://www.google.com/amp/s/',
      'https://a.cdn.ampproject.org/c/s/%zz',
      `https://example.com/${'a/'.repeat(5000)}`,
      'https://[::1]/a?b',
    ];
    for (const address of odd) expect(() => linkIdentity(address)).not.toThrow();
    expect(linkIdentity(undefined as unknown as string)).toBeNull();
  });
});

describe('web links in a text', () => {
  it.each([
    [
      'See https://example.com/a, and (https://example.com/b).',
      ['https://example.com/a', 'https://example.com/b'],
    ],
    ['bare www.example.com/x? yes', ['https://www.example.com/x']],
    [
      'a wiki link https://en.wikipedia.org/wiki/Tea_(drink) stays whole',
      ['https://en.wikipedia.org/wiki/Tea_(drink)'],
    ],
    [
      '[label](https://example.com/md) and <https://example.com/angle>',
      ['https://example.com/md', 'https://example.com/angle'],
    ],
    ['no host dot http://localhost/a, nor http://, nor www.', []],
    ['“https://example.com/q”', ['https://example.com/q']],
  ])('%s', (text, links) => {
    expect(findWebLinks(text)).toEqual(links);
  });
});
