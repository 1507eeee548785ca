import { useEffect } from 'react';
import { router, subscribeLocation } from '../../core/routing/location';
import { parseViewKey } from '../derive/viewKey';
import type { Library } from '../store/createLibrary';
import { usedAddress, viewAddress } from './viewAddress';

function addressView() {
  return parseViewKey(new URLSearchParams(window.location.search).get('view'));
}

/**
 * The address and the view follow each other: entering a view writes `view`, and the start and
 * every history move show the view `view` names. A `drop` parameter is revealed once the drops
 * are there, and then leaves the address with `workspace`.
 */
export function useAddressSync(library: Library): void {
  useEffect(() => {
    library.configure({
      pushAddress(view) {
        const next = viewAddress(window.location.href, view);
        if (next) router.push(next);
      },
    });
    library.enterView(addressView());
    const unsubscribe = subscribeLocation(() => {
      const view = addressView();
      if (view !== library.store.getState().view) library.enterView(view);
    });
    return () => {
      unsubscribe();
      library.configure({ pushAddress: undefined });
    };
  }, [library]);

  useEffect(() => {
    const reveal = () => {
      const id = new URLSearchParams(window.location.search).get('drop');
      if (!id || library.store.getState().load !== 'ready') return;
      // Out of the address first, in place: neither a reload nor going back opens it again.
      const used = usedAddress(window.location.href);
      if (used) router.replace(used);
      library.revealDrop(id, false);
    };
    reveal();
    const stopStore = library.store.subscribe(reveal);
    const stopLocation = subscribeLocation(reveal);
    return () => {
      stopStore();
      stopLocation();
    };
  }, [library]);
}
