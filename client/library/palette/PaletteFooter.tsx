import { useTranslation } from 'react-i18next';
import { platform } from '../../core/platform/platform';
import { shortcutLabel } from '../../core/platform/shortcuts';

/** The keys of the palette: open, open the original (when there is one), copy the link, close. */
export function PaletteFooter({ original }: { original: boolean }) {
  const { t } = useTranslation('tessel');
  const keys: [string, string][] = [
    [t('library.palette.keys.open'), 'Enter'],
    ...(original
      ? ([
          [
            t('library.palette.keys.openOriginal'),
            shortcutLabel({ key: 'Enter', mod: true }, platform),
          ],
        ] as [string, string][])
      : []),
    [t('library.palette.keys.copyLink'), shortcutLabel({ key: 'l', mod: true }, platform)],
    [t('library.palette.keys.close'), 'Esc'],
  ];
  return (
    <footer className="palette-footer">
      {keys.map(([label, key]) => (
        <span key={label} className="palette-footer__key">
          <kbd>{key}</kbd> {label}
        </span>
      ))}
    </footer>
  );
}
