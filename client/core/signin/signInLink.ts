const TOKEN = /^[A-Za-z0-9_-]{8,256}$/;

/**
 * The one-time token of a sign-in deep link (tessel://signin?token=...), or null when the URL is
 * not a sign-in link or its token is malformed.
 */
export function signInLinkToken(link: string): string | null {
  let url: URL;
  try {
    url = new URL(link);
  } catch {
    return null;
  }
  if (url.protocol !== 'tessel:') return null;
  const place = url.host !== '' ? url.host : url.pathname.replace(/^\/+/, '');
  if (place.toLowerCase() !== 'signin') return null;
  const token = url.searchParams.get('token');
  return token !== null && TOKEN.test(token) ? token : null;
}
