import { ArrowDown, ArrowUp } from 'lucide-react';
import { Dialog, Switch } from 'radix-ui';
import { useTranslation } from 'react-i18next';
import { useFocusReturn } from '../../core/ui/focus';
import {
  ROW_CHOICES,
  type HideableView,
  type Rows,
  type SidebarConfig,
  type SidebarSection,
} from '../prefs/sidebarConfig';
import { movedOnePlace } from './sections';

interface Props {
  open: boolean;
  onOpenChange(open: boolean): void;
  config: SidebarConfig;
  onChange(change: (config: SidebarConfig) => SidebarConfig): void;
}

function toggledIn<T>(list: readonly T[], item: T, on: boolean): T[] {
  return on ? list.filter((entry) => entry !== item) : [...list, item];
}

/** Order, visibility and rows of the sections, and whether Archive and Trash show. */
export function CustomizeSidebar({ open, onOpenChange, config, onChange }: Props) {
  const { t } = useTranslation('tessel');
  const sectionTitle = (section: SidebarSection) => t(`library.sidebar.sections.${section}`);
  const focusReturn = useFocusReturn();
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="dialog-overlay" />
        <Dialog.Content className="dialog customize-sidebar" {...focusReturn}>
          <Dialog.Title className="dialog__title">{t('library.sidebar.customize')}</Dialog.Title>
          <Dialog.Description className="dialog__body">
            {t('library.sidebar.customizeText')}
          </Dialog.Description>
          <ul className="customize-sidebar__list">
            {config.order.map((section, index) => {
              const shown = !config.hidden.includes(section);
              const choices =
                section === 'tags' ? ROW_CHOICES.filter((n) => n !== 'all') : ROW_CHOICES;
              return (
                <li key={section} className="customize-sidebar__item">
                  <Switch.Root
                    className="switch"
                    checked={shown}
                    aria-label={`${t('library.sidebar.show')}: ${sectionTitle(section)}`}
                    onCheckedChange={(on) =>
                      onChange((c) => ({ ...c, hidden: toggledIn(c.hidden, section, on) }))
                    }
                  >
                    <Switch.Thumb className="switch__thumb" />
                  </Switch.Root>
                  <span className="customize-sidebar__name">{sectionTitle(section)}</span>
                  <select
                    className="customize-sidebar__rows"
                    aria-label={t('library.sidebar.rowsToShow')}
                    value={String(config.rows[section])}
                    onChange={(event) => {
                      const value = event.target.value;
                      const rows: Rows = value === 'all' ? 'all' : (Number(value) as Rows);
                      onChange((c) => ({ ...c, rows: { ...c.rows, [section]: rows } }));
                    }}
                  >
                    {choices.map((choice) => (
                      <option key={choice} value={String(choice)}>
                        {choice === 'all' ? t('library.sidebar.allRows') : choice}
                      </option>
                    ))}
                  </select>
                  <button
                    type="button"
                    className="icon-button"
                    aria-label={`${t('library.sidebar.moveUp')}: ${sectionTitle(section)}`}
                    disabled={index === 0}
                    onClick={() =>
                      onChange((c) => ({ ...c, order: movedOnePlace(c.order, index, -1) }))
                    }
                  >
                    <ArrowUp size={14} aria-hidden="true" />
                  </button>
                  <button
                    type="button"
                    className="icon-button"
                    aria-label={`${t('library.sidebar.moveDown')}: ${sectionTitle(section)}`}
                    disabled={index === config.order.length - 1}
                    onClick={() =>
                      onChange((c) => ({ ...c, order: movedOnePlace(c.order, index, 1) }))
                    }
                  >
                    <ArrowDown size={14} aria-hidden="true" />
                  </button>
                </li>
              );
            })}
            {(['archive', 'trash'] as HideableView[]).map((view) => (
              <li key={view} className="customize-sidebar__item">
                <Switch.Root
                  className="switch"
                  checked={!config.hiddenViews.includes(view)}
                  aria-label={`${t('library.sidebar.show')}: ${t(`library.views.${view}`)}`}
                  onCheckedChange={(on) =>
                    onChange((c) => ({ ...c, hiddenViews: toggledIn(c.hiddenViews, view, on) }))
                  }
                >
                  <Switch.Thumb className="switch__thumb" />
                </Switch.Root>
                <span className="customize-sidebar__name">{t(`library.views.${view}`)}</span>
              </li>
            ))}
          </ul>
          <div className="dialog__actions">
            <Dialog.Close asChild>
              <button type="button" className="button button--primary">
                {t('library.sidebar.done')}
              </button>
            </Dialog.Close>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
