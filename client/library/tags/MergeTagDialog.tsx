import { Hash, Search } from 'lucide-react';
import { Dialog } from 'radix-ui';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useFocusReturn } from '../../core/ui/focus';
import { searchTags } from './tagSearch';

/** How many tags the list shows at once; the search finds the rest. */
const SHOWN = 100;

interface Props {
  tag: string | null;
  tags: readonly [string, number][];
  onClose(): void;
  onPick(into: string): void;
}

/** "Merge #tag into": the other tags, most used first, with a search over them. */
export function MergeTagDialog({ tag, tags, onClose, onPick }: Props) {
  const { t } = useTranslation('tessel');
  const focusReturn = useFocusReturn();
  const [query, setQuery] = useState('');
  const others = searchTags(
    tags.filter(([other]) => other !== tag),
    query,
    'mostUsed',
  ).slice(0, SHOWN);
  return (
    <Dialog.Root
      open={tag !== null}
      onOpenChange={(open) => {
        if (open) return;
        setQuery('');
        onClose();
      }}
    >
      <Dialog.Portal>
        <Dialog.Overlay className="dialog-overlay" />
        {tag !== null && (
          <Dialog.Content className="dialog" aria-describedby={undefined} {...focusReturn}>
            <Dialog.Title className="dialog__title">
              {t('library.tagDialogs.mergeTitle', { tag })}
            </Dialog.Title>
            <label className="search-box">
              <Search size={14} aria-hidden="true" />
              <input
                type="search"
                placeholder={t('library.tagDialogs.find')}
                aria-label={t('library.tagDialogs.find')}
                value={query}
                onChange={(event) => setQuery(event.target.value)}
              />
            </label>
            {others.length === 0 ? (
              <p className="dialog__body" role="status">
                {t('library.tagsPage.noMatch')}
              </p>
            ) : (
              <ul className="merge-list">
                {others.map(([other, count]) => (
                  <li key={other}>
                    <button
                      type="button"
                      className="merge-list__tag"
                      onClick={() => {
                        setQuery('');
                        onPick(other);
                      }}
                    >
                      <Hash size={14} aria-hidden="true" />
                      <span className="tags-page__name">{other}</span>
                      <span className="tags-page__count">
                        {t('library.tagsPage.count', { count })}
                      </span>
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </Dialog.Content>
        )}
      </Dialog.Portal>
    </Dialog.Root>
  );
}
