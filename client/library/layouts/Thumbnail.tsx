import { useState } from 'react';
import type { Drop } from '../../core/model/drop';
import { dropFacts } from '../derive/facts';
import { TypeIcon } from '../icons/TypeIcon';

function thumbnailOf(drop: Drop): string | null {
  return (
    drop.thumbnailUrl ??
    drop.attachments?.thumbnailUrl ??
    drop.media?.find((item) => item.type === 'image')?.url ??
    null
  );
}

/**
 * The drop's picture: images fitted whole, others cropped to fill. The type's glyph pulses until
 * the picture arrives and stays when there is none or it fails.
 */
export function Thumbnail({ drop, iconSize = 18 }: { drop: Drop; iconSize?: number }) {
  const src = thumbnailOf(drop);
  const [state, setState] = useState<{
    src: string | null;
    phase: 'loading' | 'loaded' | 'failed';
  }>({
    src,
    phase: 'loading',
  });
  const phase = state.src === src ? state.phase : 'loading';
  if (state.src !== src) setState({ src, phase: 'loading' });
  const whole = drop.kind === 'image';
  return (
    <span className="thumb" data-phase={src ? phase : 'none'}>
      {(!src || phase !== 'loaded') && (
        <span className="thumb__icon">
          <TypeIcon type={dropFacts(drop).type} size={iconSize} />
        </span>
      )}
      {src && phase !== 'failed' && (
        <img
          className={whole ? 'thumb__img thumb__img--whole' : 'thumb__img'}
          src={src}
          alt=""
          loading="lazy"
          decoding="async"
          draggable={false}
          onLoad={() => setState({ src, phase: 'loaded' })}
          onError={() => setState({ src, phase: 'failed' })}
        />
      )}
    </span>
  );
}
