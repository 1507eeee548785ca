import { useTranslation } from 'react-i18next';
import type { DragOver } from './useCaptureGestures';

/** Covers the window while something from outside is dragged over it. */
export function DropOverlay({
  dragOver,
  uploads,
}: {
  dragOver: DragOver | null;
  uploads: boolean;
}) {
  const { t } = useTranslation('tessel');
  if (!dragOver) return null;
  return (
    <div className="drop-overlay" data-testid="drop-overlay">
      <p className="drop-overlay__text">
        {t(dragOver.files && uploads ? 'library.newDrop.dropFiles' : 'library.newDrop.dropToSave')}
      </p>
    </div>
  );
}
