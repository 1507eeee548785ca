import { useEffect, useRef, useState } from 'react';
import { DROPS_DRAG_TYPE } from '../layouts/useDropPointer';
import { droppedSeed, isDropsPayload, pastedSeed, takesText } from './captureGestures';
import type { NewDropSeed } from './seed';
import type { OpenPage } from './useNewDropOpening';

export interface DragOver {
  files: boolean;
}

interface Gestures {
  open(seed: NewDropSeed): void;
  openPage(): OpenPage | null;
}

const carries = (types: readonly string[]) =>
  types.includes('Files') || types.includes('text/uri-list') || types.includes('text/plain');

/**
 * Pasting a link outside fields (plain text goes into an open page), and dragging links or text onto the window, open a new drop.
 * A drag that started inside the page (a row, a chip, selected text) is the page's own.
 */
export function useCaptureGestures(gestures: Gestures): DragOver | null {
  const [dragOver, setDragOver] = useState<DragOver | null>(null);
  const latest = useRef(gestures);
  useEffect(() => {
    latest.current = gestures;
  });
  useEffect(() => {
    let inside = false;
    // Enter and leave come in pairs for every element passed over; the window is left at zero.
    let depth = 0;
    const outside = (event: DragEvent) => {
      const types = [...(event.dataTransfer?.types ?? [])];
      return !inside && !types.includes(DROPS_DRAG_TYPE) && carries(types);
    };
    const onPaste = (event: ClipboardEvent) => {
      if (takesText(event.target)) return;
      const text = event.clipboardData?.getData('text/plain') ?? '';
      const page = latest.current.openPage();
      if (page) {
        if (text.trim() === '' || isDropsPayload(text)) return;
        event.preventDefault();
        page.insert(text);
        return;
      }
      const seed = pastedSeed(text);
      if (!seed) return;
      event.preventDefault();
      latest.current.open(seed);
    };
    const onDragStart = () => {
      inside = true;
    };
    const onDragEnd = () => {
      inside = false;
    };
    const onDragEnter = (event: DragEvent) => {
      if (!outside(event)) return;
      depth += 1;
      setDragOver({ files: [...(event.dataTransfer?.types ?? [])].includes('Files') });
    };
    const onDragLeave = (event: DragEvent) => {
      if (!outside(event)) return;
      depth = Math.max(0, depth - 1);
      if (depth === 0) setDragOver(null);
    };
    const onDragOver = (event: DragEvent) => {
      if (!outside(event) || takesText(event.target)) return;
      event.preventDefault();
      if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
    };
    const onDrop = (event: DragEvent) => {
      depth = 0;
      setDragOver(null);
      if (!outside(event) || takesText(event.target)) return;
      event.preventDefault();
      const data = event.dataTransfer;
      const seed = data
        ? droppedSeed(data.getData('text/uri-list'), data.getData('text/plain'))
        : null;
      if (seed) latest.current.open(seed);
    };
    const listeners = [
      ['paste', onPaste],
      ['dragstart', onDragStart],
      ['dragend', onDragEnd],
      ['dragenter', onDragEnter],
      ['dragleave', onDragLeave],
      ['dragover', onDragOver],
      ['drop', onDrop],
    ] as const;
    for (const [type, listener] of listeners)
      window.addEventListener(type, listener as EventListener);
    return () => {
      for (const [type, listener] of listeners) {
        window.removeEventListener(type, listener as EventListener);
      }
    };
  }, []);
  return dragOver;
}
