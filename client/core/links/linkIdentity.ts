import { platformOfHost, type LinkPlatform } from './platformHosts';

export type { LinkPlatform } from './platformHosts';

/** A web address brought to the one form every copy of the same link shares, and its key. */
export interface LinkIdentity {
  /** The normalised address. */
  url: string;
  /** Equal for two addresses of the same item: a post, a video, a repository, a page. */
  key: string;
  platform: LinkPlatform;
}

/** Query parameters that only say where a click came from. */
// prettier-ignore
const trackingParameters = new Set([
  'igsh', 'igshid', 'jlx', 'si', 'fbclid', 'gclid', 'dclid', 'msclkid', 'mc_cid', 'mc_eid',
  'ref_src', 'ref_url', 'trk', 'trackingid', 'rcm', '_hsenc', '_hsmi', 'share_id', 'utm_id',
  'gbraid', 'wbraid', 'srsltid', '_gl', '_ga', 'ttclid', 'twclid', 'li_fat_id', 'mkt_tok',
  'yclid', 'vero_id', 'oly_anon_id', 'oly_enc_id', 'rb_clickid', 's_cid', 'amp', 'outputtype',
]);

const facebookParameters = new Set(['story_fbid', 'fbid', 'id', 'v', 'set']);

function parseWeb(address: string): URL | null {
  try {
    const url = new URL(address.trim());
    return url.protocol === 'http:' || url.protocol === 'https:' ? url : null;
  } catch {
    return null;
  }
}

/** A page cached by a search engine's AMP cache stands for the page itself. */
function unwrapAmpCache(url: URL): URL {
  let rest: string | null = null;
  if (/^(?:www\.)?google\.[a-z]{2,3}(?:\.[a-z]{2})?$/.test(url.hostname)) {
    if (url.pathname.startsWith('/amp/')) rest = url.pathname.slice('/amp/'.length);
  } else if (
    url.hostname === 'cdn.ampproject.org' ||
    url.hostname.endsWith('.cdn.ampproject.org')
  ) {
    rest = /^\/[a-z]\/(.+)$/i.exec(url.pathname)?.[1] ?? null;
  }
  if (!rest) return url;
  const secure = rest.startsWith('s/');
  const inner = parseWeb(
    `${secure ? 'https' : 'http'}://${secure ? rest.slice(2) : rest}${url.search}`,
  );
  return inner ?? url;
}

const withoutTrailingSlashes = (path: string) => path.replace(/\/+$/, '') || '/';

function keepOnly(url: URL, names: (name: string) => boolean) {
  const kept = [...url.searchParams].filter(([name]) => names(name));
  url.search = new URLSearchParams(kept).toString();
}

function youtubeVideo(url: URL, shortLink: boolean): { id: string; short: boolean } | null {
  const path = url.pathname;
  if (shortLink) {
    const id = /^\/([\w-]+)/.exec(path)?.[1];
    return id ? { id, short: false } : null;
  }
  const v = url.searchParams.get('v');
  if (v && /^[\w-]+$/.test(v)) return { id: v, short: false };
  const [, kind, id] = /^\/(shorts|live|embed|v)\/([\w-]+)/.exec(path) ?? [];
  return kind && id ? { id, short: kind === 'shorts' } : null;
}

/** Rewrites a platform's link to its canonical path and query. */
function canonicalise(url: URL, platform: LinkPlatform, originalHost: string): void {
  const path = url.pathname;
  let fixedPath: string | null = null; // a path given whole, kept as it is
  switch (platform) {
    case 'x': {
      const web = /^\/i\/web\/status\/(\d+)/.exec(path);
      const status = /^\/([^/]+)\/status(?:es)?\/(\d+)/.exec(path);
      if (web) fixedPath = `/i/web/status/${web[1]}`;
      else if (status) fixedPath = `/${status[1]}/status/${status[2]}`;
      break;
    }
    case 'instagram': {
      const post = /\/(p|reels?|tv)\/([\w-]+)/.exec(path);
      if (post) fixedPath = `/${post[1] === 'reels' ? 'reel' : post[1]}/${post[2]}/`;
      break;
    }
    case 'reddit':
      if (originalHost === 'redd.it') {
        const id = /^\/(\w+)/.exec(path)?.[1];
        if (id) fixedPath = `/comments/${id}`;
      }
      break;
    case 'youtube': {
      const video = youtubeVideo(url, originalHost === 'youtu.be');
      if (video) {
        fixedPath = video.short ? `/shorts/${video.id}` : '/watch';
        url.search = video.short ? '' : new URLSearchParams({ v: video.id }).toString();
      } else {
        keepOnly(url, (name) => name === 'list');
      }
      break;
    }
    case 'github':
      url.pathname = path.replace(/\.git\/*$/, '');
      break;
    case 'pinterest': {
      const pin = /^\/pin\/([^/]+)/.exec(path);
      if (pin) fixedPath = `/pin/${pin[1]}/`;
      break;
    }
    case 'facebook':
      keepOnly(url, (name) => facebookParameters.has(name));
      break;
    default:
      break;
  }
  if (platform !== 'youtube' && platform !== 'facebook') url.search = '';
  url.pathname = fixedPath ?? withoutTrailingSlashes(url.pathname);
}

function cleanWebQuery(url: URL) {
  keepOnly(url, (name) => {
    const lower = name.toLowerCase();
    return !lower.startsWith('utm_') && !trackingParameters.has(lower);
  });
  url.searchParams.sort();
  url.pathname = withoutTrailingSlashes(url.pathname);
}

function decoded(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

function itemId(url: URL, platform: LinkPlatform): string | null {
  const path = url.pathname;
  const first = (pattern: RegExp, text = path) => pattern.exec(text)?.[1] ?? null;
  switch (platform) {
    case 'x':
      return first(/\/status\/(\d+)/);
    case 'instagram':
      return first(/\/(?:p|reel|tv)\/([\w-]+)/);
    case 'threads':
      return first(/\/post\/([\w-]+)/);
    case 'reddit':
      return first(/\/comments\/(\w+)/i)?.toLowerCase() ?? null;
    case 'linkedin':
      return first(/(?:activity[-:]|urn:li:(?:share|ugcPost):)(\d{10,})/i, decoded(url.href));
    case 'youtube':
      return first(/^\/shorts\/([\w-]+)/) ?? url.searchParams.get('v');
    case 'tiktok':
      return first(/\/(?:video|photo)\/(\d+)/);
    case 'pinterest':
      return first(/^\/pin\/([^/]+)/);
    case 'bluesky': {
      const [, handle, post] = /^\/profile\/([^/]+)\/post\/([^/]+)/.exec(path) ?? [];
      return handle && post ? `${handle.toLowerCase()}/${post}` : null;
    }
    case 'github': {
      const segments = path.split('/').filter(Boolean);
      return segments.length === 2 ? segments.join('/').toLowerCase() : null;
    }
    default:
      return null;
  }
}

/** The host as a page's key holds it: without mobile, AMP and `www` labels. */
function keyHost(host: string): string {
  let labels = host.split('.');
  while (labels.length > 2 && ['www', 'm', 'mobile', 'amp'].includes(labels[0] ?? '')) {
    labels = labels.slice(1);
  }
  return labels.join('.').replace(/\.(?:m|mobile)\./g, '.');
}

function pageKey(url: URL): string {
  const path = url.pathname
    .replace(/\/amp\/*$/, '/')
    .replace(/\/index\.(?:html?|php)$/, '/')
    .replace(/\/+$/, '');
  return `url:${keyHost(url.hostname)}${path}${url.search}`;
}

/**
 * The identity of a web address, or null for anything that is not an `http:` or `https:`
 * address. Never throws, whatever it is given.
 */
export function linkIdentity(address: string): LinkIdentity | null {
  const parsed = typeof address === 'string' ? parseWeb(address) : null;
  if (!parsed) return null;
  const url = unwrapAmpCache(parsed);
  url.hash = '';
  url.username = '';
  url.password = '';
  const originalHost = url.hostname;
  const { platform, canonicalHost } = platformOfHost(originalHost);
  if (platform === 'web') {
    cleanWebQuery(url);
  } else {
    url.hostname = canonicalHost;
    canonicalise(url, platform, originalHost);
  }
  const id = platform === 'web' ? null : itemId(url, platform);
  return { url: url.href, key: id ? `${platform}:${id}` : pageKey(url), platform };
}
