import { Search, X } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { platform } from '../../core/platform/platform';
import { shortcutLabel } from '../../core/platform/shortcuts';
import { useLibrary, useLibraryState } from '../LibraryContext';
import { SEARCH_BUTTON } from '../palette/PaletteHost';

/**
 * The header's search box: what is typed ranks the list; its button opens the palette. On the
 * tags page, whose own search box takes the search keys, it is not shown.
 */
export function HeaderSearch() {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const query = useLibraryState((state) => state.query);
  const tagsPage = useLibraryState((state) => state.view === 'tags');
  if (tagsPage) return null;
  return (
    <div className="header-search" role="search">
      <button
        type="button"
        className="header-search__button"
        aria-label={t('library.searchBox.open')}
        aria-keyshortcuts="Control+K Meta+K /"
        title={`${t('library.searchBox.open')} (${shortcutLabel({ key: 'k', mod: true }, platform)})`}
        {...{ [SEARCH_BUTTON]: '' }}
        onClick={library.requestSearch}
      >
        <Search size={14} aria-hidden="true" />
      </button>
      <input
        type="search"
        className="header-search__input"
        aria-label={t('library.searchBox.label')}
        placeholder={t('library.searchBox.label')}
        autoComplete="off"
        spellCheck={false}
        value={query}
        onFocus={library.warmSearch}
        onChange={(event) => library.setQuery(event.target.value)}
      />
      {query ? (
        <button
          type="button"
          className="header-search__clear"
          aria-label={t('library.searchBox.clear')}
          title={t('library.searchBox.clear')}
          onClick={() => library.setQuery('')}
        >
          <X size={13} aria-hidden="true" />
        </button>
      ) : (
        <kbd className="header-search__shortcut" aria-hidden="true">
          {shortcutLabel({ key: 'k', mod: true }, platform)}
        </kbd>
      )}
    </div>
  );
}
