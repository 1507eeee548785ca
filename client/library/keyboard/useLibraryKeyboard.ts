import { useEffect, useRef } from 'react';
import { platform } from '../../core/platform/platform';
import type { Library } from '../store/createLibrary';
import { focusPlace } from './focusScope';
import { keyAction, SEQUENCE_MS, type KeyAction } from './keymap';

/**
 * What the keys do beyond the store's own operations. Commands of parts that are not there yet
 * are left out, and their keys then reach the page untouched.
 */
export interface KeyHandlers {
  toggleSidebar(): void;
  toggleTheme(): void;
  openShortcuts?(): void;
  /** The n-th workspace of the list, counted from 0. */
  switchWorkspace?(index: number): void;
  undo?(): void;
  openOriginal?(dropId: string): void;
  favorite?(ids: string[]): void;
  pin?(ids: string[]): void;
  archive?(ids: string[]): void;
  pickProject?(ids: string[]): void;
  pickCategory?(ids: string[]): void;
  pickTags?(ids: string[]): void;
  /** In the Trash this asks to delete for good. */
  delete?(ids: string[], inTrash: boolean): void;
  newDrop?(): void;
}

type Targeted = 'favorite' | 'pin' | 'archive' | 'pickProject' | 'pickCategory' | 'pickTags';

/**
 * Runs a command that a later part supplies; answers false when it is not there, so the key
 * goes on to the page as if the library had no use for it.
 */
function offered<T>(handler: T | undefined, run: (handler: T) => unknown): boolean {
  if (handler === undefined) return false;
  return run(handler) !== false;
}

/** Runs `act` on the drops an action applies to; answers false when there are none. */
function onTargets(library: Library, act: (ids: string[]) => void): boolean {
  const ids = library.targets();
  if (ids.length === 0) return false;
  act(ids);
  return true;
}

/** Runs an action; answers whether it was taken (the key is then consumed). */
function run(action: KeyAction, library: Library, handlers: KeyHandlers): boolean {
  const state = library.store.getState();
  switch (action.name) {
    case 'openSearch':
      library.requestSearch();
      return true;
    case 'toggleSidebar':
      handlers.toggleSidebar();
      return true;
    case 'toggleTheme':
      handlers.toggleTheme();
      return true;
    case 'openShortcuts':
      return offered(handlers.openShortcuts, (open) => open());
    case 'historyBack':
      window.history.back();
      return true;
    case 'historyForward':
      window.history.forward();
      return true;
    case 'switchWorkspace':
      return offered(handlers.switchWorkspace, (go) => go(action.index));
    case 'selectAll':
      library.selectAll();
      return true;
    case 'undo':
      return offered(handlers.undo, (undo) => undo());
    case 'openOriginal':
      return offered(handlers.openOriginal, (open) => {
        if (state.activeId) open(state.activeId);
      });
    case 'startSequence':
      return true;
    case 'go':
      library.openView(action.view);
      return true;
    case 'move':
      library.move(action.delta, action.extend);
      return true;
    case 'open':
      library.openActiveOrFirst();
      return true;
    case 'toggleSelected':
      if (!state.activeId) return false;
      library.toggleSelected(state.activeId);
      return true;
    case 'escape':
      return library.escape();
    case 'newDrop':
      return offered(handlers.newDrop, (open) => open());
    case 'toggleSelectMode':
      library.toggleSelectMode();
      return true;
    case 'delete':
      return offered(handlers.delete, (remove) =>
        onTargets(library, (ids) => remove(ids, state.view === 'trash')),
      );
    default:
      return offered(handlers[action.name as Targeted], (act) => onTargets(library, act));
  }
}

/** The library's one window-level key handler. */
export function useLibraryKeyboard(library: Library, handlers: KeyHandlers): void {
  const latest = useRef(handlers);
  useEffect(() => {
    latest.current = handlers;
  });
  useEffect(() => {
    let sequenceUntil = 0;
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.isComposing || event.keyCode === 229) return;
      const sequence = Date.now() < sequenceUntil;
      sequenceUntil = 0;
      const action = keyAction(event, {
        platform,
        focus: focusPlace(event.target),
        sequence,
      });
      if (!action) return;
      if (action.name === 'startSequence') sequenceUntil = Date.now() + SEQUENCE_MS;
      if (run(action, library, latest.current)) event.preventDefault();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [library]);
}
