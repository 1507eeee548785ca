import { ArrowUp } from 'lucide-react';
import { useEffect, useState, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';

const SHOW_AFTER_PX = 800;

/** Shown while the list is scrolled far down; scrolls it back smoothly. */
export function BackToTop({ scrollRef }: { scrollRef: RefObject<HTMLDivElement | null> }) {
  const { t } = useTranslation('tessel');
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const element = scrollRef.current;
    if (!element) return;
    const onScroll = () => setShown(element.scrollTop > SHOW_AFTER_PX);
    element.addEventListener('scroll', onScroll, { passive: true });
    return () => element.removeEventListener('scroll', onScroll);
  }, [scrollRef]);
  if (!shown) return null;
  return (
    <button
      type="button"
      className="back-to-top"
      onClick={() => scrollRef.current?.scrollTo({ top: 0, behavior: 'smooth' })}
    >
      <ArrowUp size={14} aria-hidden="true" />
      {t('library.list.backToTop')}
    </button>
  );
}
