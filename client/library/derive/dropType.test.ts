import { fileRecord, makeDrop } from '../../core/model/testing/makeDrop';
import { dropType, normaliseTypeName, siteHost } from './dropType';

describe('drop type', () => {
  test.each([
    ['image drop', { kind: 'image' as const }, 'image'],
    ['note drop', { kind: 'note' as const, platform: 'x' as const }, 'note'],
    ['file by its record', { kind: 'file' as const, file: fileRecord('a.pdf', 'pdf') }, 'pdf'],
    [
      'file by media type',
      { kind: 'file' as const, file: fileRecord('blob', '', 'application/vnd.ms-excel') },
      'spreadsheet',
    ],
    ['file without record, by title', { kind: 'file' as const, title: 'notes.md' }, 'text'],
    ['file of unknown kind', { kind: 'file' as const, file: fileRecord('x.bin', 'bin') }, 'file'],
    ['file without record or title', { kind: 'file' as const }, 'file'],
    ['YouTube', { platform: 'youtube' as const, url: 'https://youtube.com/watch?v=1' }, 'video'],
    ['TikTok', { platform: 'tiktok' as const }, 'video'],
    [
      'a video media item',
      { media: [{ type: 'video' as const, url: 'v.mp4', width: null, height: null }] },
      'video',
    ],
    [
      'Instagram reel',
      { platform: 'instagram' as const, url: 'https://www.instagram.com/reel/Cx1/' },
      'video',
    ],
    ['Instagram TV, upper case', { url: 'HTTPS://INSTAGRAM.COM/TV/abc' }, 'video'],
    [
      'Instagram post',
      { platform: 'instagram' as const, url: 'https://instagram.com/p/Cx1/' },
      'post',
    ],
    ['Facebook watch', { url: 'https://www.facebook.com/watch/?v=10' }, 'video'],
    [
      'Facebook reel',
      { platform: 'facebook' as const, url: 'https://m.facebook.com/reel/77' },
      'video',
    ],
    ['Facebook short video host', { url: 'https://fb.watch/abc/' }, 'video'],
    [
      'status video',
      { platform: 'x' as const, url: 'https://x.com/a/status/123/video/1' },
      'video',
    ],
    ['status without video', { platform: 'x' as const, url: 'https://x.com/a/status/123' }, 'post'],
    ['reel on another host', { url: 'https://example.com/reel/1' }, 'link'],
    ['Reddit post', { platform: 'reddit' as const, url: 'https://reddit.com/r/x' }, 'post'],
    ['GitHub link', { platform: 'github' as const, url: 'https://github.com/a/b' }, 'link'],
  ])('%s', (_name, fields, expected) => {
    expect(dropType(makeDrop(fields))).toBe(expected);
  });

  test.each([
    ['file', 'files'],
    ['Files', 'files'],
    ['presentation', 'slides'],
    ['VIDEO', 'video'],
    ['movie', null],
  ])('typed type %s normalises to %s', (name, expected) => {
    expect(normaliseTypeName(name)).toBe(expected);
  });

  test.each([
    [{ url: 'https://WWW.Example.com/a' }, 'example.com'],
    [{ url: null, originalUrl: 'https://news.site.org/x' }, 'news.site.org'],
    [{ url: 'not a url' }, null],
    [{ url: null }, null],
  ])('site of %o is %s', (fields, expected) => {
    expect(siteHost(makeDrop(fields))).toBe(expected);
  });
});
