import { lazy } from 'react';
import { boot } from '../core/boot/boot';

// Everything past sign-in (accounts, service clients, the shell, the features) is its own chunk:
// the sign-in screen never waits for it.
const SignedInRoot = lazy(async () => ({
  default: (await import('./root/SignedInRoot')).SignedInRoot,
}));

void boot(SignedInRoot);
