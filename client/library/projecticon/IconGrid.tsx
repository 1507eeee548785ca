import { useState, type KeyboardEvent, type ReactNode, type UIEvent } from 'react';

/** Icons drawn per block: the grid draws more as it is scrolled near its end. */
export const BLOCK = 120;
const COLUMNS = 12;
// How close to the end a scroll draws the next block.
const AHEAD_PX = 120;

interface Props {
  label: string;
  names: readonly string[];
  labelOf(name: string): string;
  draw(name: string): ReactNode;
  current?: string | null;
  onPick(name: string): void;
}

/** A 12-column grid of choices drawn 120 at a time; the arrows move between them. */
export function IconGrid(props: Props) {
  // A new list starts again at one block.
  const [drawn, setDrawn] = useState({ names: props.names, count: BLOCK });
  const count = drawn.names === props.names ? drawn.count : BLOCK;
  const shown = props.names.slice(0, count);

  const onScroll = (event: UIEvent<HTMLDivElement>) => {
    const grid = event.currentTarget;
    if (count >= props.names.length) return;
    if (grid.scrollTop + grid.clientHeight + AHEAD_PX >= grid.scrollHeight) {
      setDrawn({ names: props.names, count: count + BLOCK });
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const steps: Record<string, number> = {
      ArrowLeft: -1,
      ArrowRight: 1,
      ArrowUp: -COLUMNS,
      ArrowDown: COLUMNS,
    };
    const step = steps[event.key];
    const from = (event.target as HTMLElement).dataset.index;
    if (step === undefined || from === undefined) return;
    event.preventDefault();
    const grid = event.currentTarget;
    const to = Math.max(0, Math.min(props.names.length - 1, Number(from) + step));
    if (to >= count) setDrawn({ names: props.names, count: count + BLOCK });
    // The next block is drawn by then.
    requestAnimationFrame(() => grid.querySelector<HTMLElement>(`[data-index="${to}"]`)?.focus());
  };

  return (
    <div
      className="icon-grid"
      role="group"
      aria-label={props.label}
      onScroll={onScroll}
      onKeyDown={onKeyDown}
    >
      {shown.map((name, index) => (
        <button
          key={name}
          type="button"
          className="icon-grid__item"
          data-index={index}
          aria-label={props.labelOf(name)}
          title={props.labelOf(name)}
          aria-pressed={name === props.current}
          onClick={() => props.onPick(name)}
        >
          {props.draw(name)}
        </button>
      ))}
    </div>
  );
}
