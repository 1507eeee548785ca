import { useLibrary, useLibraryState } from '../LibraryContext';
import { activeRules, isNarrowed, type FilterField } from '../derive/filters';
import { viewParts } from '../derive/viewKey';
import { FilterChips } from './FilterChips';

const READY_MADE: readonly FilterField[] = ['platform', 'type'];

/** The list's filters: its ready-made chips, the "Filter" menu and the chips of its rules. */
export function FilterBar() {
  const library = useLibrary();
  const view = useLibraryState((state) => state.view);
  const filters = useLibraryState((state) => state.filters);
  const narrowed = useLibraryState(isNarrowed);
  const family = viewParts(view).family;
  return (
    <div className="filter-bar">
      <FilterChips
        view={view}
        filters={filters}
        onFilters={library.setFilters}
        readyMade={READY_MADE.filter((field) => field !== 'platform' || family !== 'platform')}
        favoriteSwitch={family !== 'favorites'}
        onClear={narrowed && activeRules(filters).length > 0 ? library.clearFilters : undefined}
      />
    </div>
  );
}
