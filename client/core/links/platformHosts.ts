/** The platforms a link can belong to; `web` is every other site. */
export type LinkPlatform =
  | 'x'
  | 'instagram'
  | 'threads'
  | 'reddit'
  | 'linkedin'
  | 'youtube'
  | 'tiktok'
  | 'github'
  | 'pinterest'
  | 'bluesky'
  | 'facebook'
  | 'web';

interface PlatformHosts {
  platform: Exclude<LinkPlatform, 'web'>;
  /** Every host of the platform: web host, mobile and regional variants, former and short domains. */
  hosts: RegExp;
  /** Where a canonical link points. */
  mainHost: string;
  /** Link shorteners whose links only resolve on their own host, so they keep it. */
  keepsHost?: RegExp;
}

const pinterestDomains =
  'com|ca|de|fr|es|it|at|ch|nz|ie|se|dk|pt|ph|jp|cl|co\\.uk|co\\.kr|com\\.au|com\\.mx';

/** Checked in this order; the first whose hosts match the lower-cased host wins. */
const table: readonly PlatformHosts[] = [
  { platform: 'x', hosts: /^(?:www\.|mobile\.)?(?:x|twitter)\.com$/, mainHost: 'x.com' },
  {
    platform: 'instagram',
    hosts: /^(?:www\.)?(?:instagram\.com|instagr\.am)$/,
    mainHost: 'www.instagram.com',
  },
  { platform: 'threads', hosts: /^(?:www\.)?threads\.(?:net|com)$/, mainHost: 'www.threads.com' },
  {
    platform: 'reddit',
    hosts: /^(?:(?:www|old|new|np|m)\.)?reddit\.com$|^redd\.it$/,
    mainHost: 'www.reddit.com',
  },
  {
    platform: 'linkedin',
    hosts: /^(?:(?:www|[a-z]{2})\.)?linkedin\.com$|^lnkd\.in$/,
    mainHost: 'www.linkedin.com',
    keepsHost: /^lnkd\.in$/,
  },
  {
    platform: 'youtube',
    hosts: /^(?:(?:www|m|music)\.)?youtube\.com$|^youtu\.be$/,
    mainHost: 'www.youtube.com',
  },
  {
    platform: 'tiktok',
    hosts: /^(?:(?:www|vm|vt|m)\.)?tiktok\.com$/,
    mainHost: 'www.tiktok.com',
    keepsHost: /^v[mt]\.tiktok\.com$/,
  },
  { platform: 'github', hosts: /^(?:www\.)?github\.com$/, mainHost: 'github.com' },
  {
    platform: 'pinterest',
    hosts: new RegExp(`^(?:(?:www|[a-z]{2})\\.)?pinterest\\.(?:${pinterestDomains})$|^pin\\.it$`),
    mainHost: 'www.pinterest.com',
    keepsHost: /^pin\.it$/,
  },
  { platform: 'bluesky', hosts: /^(?:www\.)?bsky\.app$/, mainHost: 'bsky.app' },
  {
    platform: 'facebook',
    hosts: /^(?:(?:www|m|web|mbasic)\.)?facebook\.com$|^fb\.com$|^fb\.watch$/,
    mainHost: 'www.facebook.com',
    keepsHost: /^fb\.watch$/,
  },
];

export interface HostPlatform {
  platform: LinkPlatform;
  /** The host a canonical link of this platform carries. */
  canonicalHost: string;
}

export function platformOfHost(host: string): HostPlatform {
  const entry = table.find(({ hosts }) => hosts.test(host));
  if (!entry) return { platform: 'web', canonicalHost: host };
  return {
    platform: entry.platform,
    canonicalHost: entry.keepsHost?.test(host) ? host : entry.mainHost,
  };
}
