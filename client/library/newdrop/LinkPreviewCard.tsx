import { useTranslation } from 'react-i18next';
import type { PreviewState } from './useLinkPreview';

function hostOf(url: string): string {
  try {
    return new URL(url).hostname.replace(/^www\./, '');
  } catch {
    return url;
  }
}

/** The single link of a new drop: reading, then what the service found, else the address. */
export function LinkPreviewCard({
  preview,
  onOpen,
}: {
  preview: PreviewState;
  onOpen(dropId: string): void;
}) {
  const { t } = useTranslation('tessel');
  const host = hostOf(preview.url);
  if (preview.state === 'loading') {
    return (
      <div className="link-preview link-preview--plain" aria-busy="true">
        {t('library.newDrop.reading')}
      </div>
    );
  }
  if (preview.state === 'failed') {
    return <div className="link-preview link-preview--plain">{preview.url}</div>;
  }
  const { title, imageUrl, author, platform, kind, existingId } = preview.preview;
  const byline = [author?.name ?? author?.handle, host].filter(Boolean).join(' · ');
  return (
    <article className="link-preview" aria-label={title ?? host}>
      {imageUrl && <img className="link-preview__image" src={imageUrl} alt="" />}
      <div className="link-preview__body">
        <p className="link-preview__title">{title ?? host}</p>
        <p className="link-preview__meta">{byline}</p>
        <p className="link-preview__meta">
          {t(`library.platforms.${platform}`, { defaultValue: platform })} ·{' '}
          {t(`library.types.${kind}`)}
        </p>
        {existingId && (
          <p className="link-preview__existing">
            {t('library.newDrop.alreadySaved')}{' '}
            <button type="button" className="link-button" onClick={() => onOpen(existingId)}>
              {t('library.newDrop.open')}
            </button>
          </p>
        )}
      </div>
    </article>
  );
}
