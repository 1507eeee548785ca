import type { AnchorHTMLAttributes, MouseEvent } from 'react';
import { desktopBridge } from '../bridge/desktopBridge';
import { router } from '../routing/location';

const SCHEME = /^[a-z][a-z0-9+.-]*:/i;

/** Whether `href` names its own scheme, and so leaves the app. */
export function isExternalHref(href: string): boolean {
  return SCHEME.test(href);
}

type Props = AnchorHTMLAttributes<HTMLAnchorElement> & { href: string };

/** An anchor that never navigates the web view: app links go through history, others outside. */
export function TesselLink({ href, onClick, ...rest }: Props) {
  const handle = (event: MouseEvent<HTMLAnchorElement>) => {
    onClick?.(event);
    if (event.defaultPrevented) return;
    event.preventDefault();
    if (isExternalHref(href)) {
      desktopBridge.openExternal(href).catch(() => undefined);
    } else {
      router.push(href);
    }
  };
  return <a href={href} onClick={handle} {...rest} />;
}
