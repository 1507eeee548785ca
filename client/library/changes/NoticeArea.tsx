import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from 'sonner';
import type { Translate } from '../../core/model/labels';
import { noticeText } from './noticeText';
import { UNDO_NOTICE_MS, type LibraryNotice, type Notices } from './notices';

/** A notice as a toast of the shell's notice area (a polite live region reached with Alt+T). */
function showNotice(id: number, notice: LibraryNotice, t: Translate): void {
  const { title, description } = noticeText(notice, t);
  const { undo, retry } = notice;
  const action = undo
    ? { label: t('library.notices.undo'), onClick: undo }
    : retry
      ? { label: t('library.notices.retry'), onClick: retry }
      : undefined;
  toast(title, {
    id: `library-${id}`,
    description,
    action,
    ...(undo || notice.lasting ? { duration: UNDO_NOTICE_MS } : {}),
  });
}

/** Shows the library's notices while the library is on screen. */
export function NoticeArea({ notices }: { notices: Notices }) {
  const { t } = useTranslation('tessel');
  const translate = useRef<Translate>(t);
  useEffect(() => {
    translate.current = t;
  });
  useEffect(
    () =>
      notices.subscribe((event) => {
        if (event.kind === 'show') showNotice(event.id, event.notice, translate.current);
        else toast.dismiss(`library-${event.id}`);
      }),
    [notices],
  );
  return null;
}
