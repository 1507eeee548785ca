import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { LocalisationProvider } from '../../i18n/LocalisationProvider';
import { serveCatalogues, shippedResources } from '../../i18n/testing/catalogueFiles';
import { ThemeProvider } from '../../theme/ThemeProvider';
import { MenuCommandsProvider } from '../menu/MenuCommandsProvider';

/** Renders `ui` inside the providers boot puts around every screen. */
export function renderChrome(
  ui: ReactNode,
  { locale = 'en', webUrl = 'https://tessel.test/' } = {},
) {
  serveCatalogues();
  const resources = shippedResources(locale);
  const wrap = (node: ReactNode) => (
    <LocalisationProvider locale={locale} resources={resources}>
      <ThemeProvider>
        <MenuCommandsProvider webUrl={webUrl}>{node}</MenuCommandsProvider>
      </ThemeProvider>
    </LocalisationProvider>
  );
  const result = render(wrap(ui));
  return { ...result, rerender: (next: ReactNode) => result.rerender(wrap(next)) };
}
