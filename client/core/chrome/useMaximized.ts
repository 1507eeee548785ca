import { useEffect, useState } from 'react';
import { desktopBridge } from '../bridge/desktopBridge';

/** Whether the window is maximised: read at start and again after every resize. */
export function useMaximized(): boolean {
  const [maximized, setMaximized] = useState(false);
  useEffect(() => {
    let active = true;
    const read = () =>
      desktopBridge.window.isMaximized().then(
        (value) => {
          if (active) setMaximized(value === true);
        },
        () => undefined, // a failed query leaves the button as it was
      );
    void read();
    const unlisten = desktopBridge.window.onResized(() => void read());
    return () => {
      active = false;
      unlisten();
    };
  }, []);
  return maximized;
}
