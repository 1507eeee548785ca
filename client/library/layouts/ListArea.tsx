import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { focusIsLost, hasInteracted } from '../../core/ui/focus';
import { useLibrary, useLibraryState, useVisible } from '../LibraryContext';
import { DropContextMenu } from '../dropmenu/DropContextMenu';
import { BackToTop } from './BackToTop';
import { CompactList } from './CompactList';
import { EmptyStateView, type EmptyHandlers } from './EmptyStateView';
import { ErrorState } from './ErrorState';
import { Gallery } from './Gallery';
import { listMode } from './listMode';
import { LoadingRows } from './LoadingRows';
import { useNarrow } from './useNarrow';

interface Props {
  empty: EmptyHandlers;
  uploads: boolean;
}

/** The list of the current view in whichever form applies, scrolled back up on every visit. */
export function ListArea({ empty, uploads }: Props) {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const scrollRef = useRef<HTMLDivElement>(null);
  const drops = useVisible();
  const narrow = useNarrow();
  const mode = useLibraryState((state) => listMode(state, drops.length, narrow));
  const loadError = useLibraryState((state) => state.loadError);
  const trashError = useLibraryState((state) => state.trashError);
  const visit = useLibraryState((state) => state.visit);

  useEffect(() => {
    const element = scrollRef.current;
    if (element && element.scrollTop > 0) element.scrollTop = 0;
  }, [visit]);
  // What had the focus went away with the screen before (the sign-in form, the tags page): the
  // list takes it, so the keys go on where the person is. A page just opened keeps it nowhere.
  useEffect(() => {
    if (focusIsLost() && hasInteracted()) scrollRef.current?.focus({ preventScroll: true });
  }, []);

  return (
    <div className="list-area">
      {/* Focusable, so the keyboard can scroll it and the library's keys act on it. */}
      <DropContextMenu>
        <div className="list-area__scroll" ref={scrollRef} tabIndex={0}>
          {mode === 'loadError' && (
            <ErrorState
              title={t('library.empty.loadFailed')}
              code={loadError ?? 'internal'}
              onRetry={() => void library.refresh()}
            />
          )}
          {mode === 'trashError' && (
            <ErrorState
              title={t('library.empty.trashFailed')}
              code={trashError ?? 'internal'}
              onRetry={() => void library.loadTrash()}
            />
          )}
          {(mode === 'loading' || mode === 'trashLoading') && <LoadingRows />}
          {mode === 'empty' && <EmptyStateView handlers={empty} uploads={uploads} />}
          {mode === 'gallery' && <Gallery scrollRef={scrollRef} />}
          {(mode === 'compact' || mode === 'table') && <CompactList scrollRef={scrollRef} />}
        </div>
      </DropContextMenu>
      <BackToTop scrollRef={scrollRef} />
    </div>
  );
}
