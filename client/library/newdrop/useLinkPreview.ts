import { useEffect, useState } from 'react';
import type { ServiceClient } from '../../core/api/serviceClient';
import type { LinkPreview } from '../../core/model/capture';

export const PREVIEW_DELAY_MS = 400;

export type PreviewState =
  | { url: string; state: 'loading' }
  | { url: string; state: 'ready'; preview: LinkPreview }
  | { url: string; state: 'failed' };

/** The preview of the page's single link, asked for 400 ms after the text became that link. */
export function useLinkPreview(
  client: Pick<ServiceClient, 'previewLink'>,
  url: string | null,
): PreviewState | null {
  const [preview, setPreview] = useState<PreviewState | null>(null);
  useEffect(() => {
    if (url === null) return;
    let current = true;
    const timer = setTimeout(() => {
      setPreview({ url, state: 'loading' });
      client.previewLink({ url }).then(
        (answer) => {
          if (!current) return;
          setPreview(answer ? { url, state: 'ready', preview: answer } : { url, state: 'failed' });
        },
        () => {
          if (current) setPreview({ url, state: 'failed' });
        },
      );
    }, PREVIEW_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [client, url]);
  return preview?.url === url ? preview : null;
}
