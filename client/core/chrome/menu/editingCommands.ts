import type { MenuCommandId } from './menuCommands';
import { editingFocus } from './editingFocus';

const EDITING_COMMANDS: Partial<Record<MenuCommandId, string>> = {
  undo: 'undo',
  redo: 'redo',
  cut: 'cut',
  copy: 'copy',
  selectAll: 'selectAll',
};

/** Whether the command acts on a text field, and so needs one. */
export function isEditingCommand(id: MenuCommandId): boolean {
  return id in EDITING_COMMANDS || id === 'paste';
}

/**
 * Runs an editing command on `field`, by default the one that has (or last had) focus. Answers
 * false when there is no such field, so the caller can fall back to its own action.
 */
export function runEditingCommand(
  id: MenuCommandId,
  field: HTMLElement | null = editingFocus(),
): boolean {
  if (!field || !isEditingCommand(id)) return false;
  field.focus();
  if (id === 'paste') {
    void navigator.clipboard.readText().then(
      (text) => {
        field.focus();
        document.execCommand('insertText', false, text);
      },
      () => undefined, // the web view may refuse clipboard access; pasting then does nothing
    );
    return true;
  }
  document.execCommand(EDITING_COMMANDS[id] ?? id);
  return true;
}
