import { MoreHorizontal } from 'lucide-react';
import { DropdownMenu } from 'radix-ui';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { ROW_CHOICES, type Rows, type SidebarSection } from '../prefs/sidebarConfig';

interface Props {
  section: SidebarSection;
  title: string;
  rows: Rows;
  onHide(): void;
  onRows(rows: Rows): void;
  onCustomize(): void;
}

/** "{{section}} options": hide, rows to show, customize. */
export function SectionMenu({ section, title, rows, onHide, onRows, onCustomize }: Props) {
  const { t } = useTranslation('tessel');
  const choices = section === 'tags' ? ROW_CHOICES.filter((n) => n !== 'all') : ROW_CHOICES;
  // The dialog opens once the menu has closed and given the focus back to its button, so that
  // closing the dialog returns there.
  const customizing = useRef(false);
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger asChild>
        <button
          type="button"
          className="sidebar-section__action"
          aria-label={t('library.sidebar.sectionOptions', { section: title })}
        >
          <MoreHorizontal size={14} aria-hidden="true" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          className="app-menu"
          align="start"
          sideOffset={4}
          onCloseAutoFocus={() => {
            if (!customizing.current) return;
            customizing.current = false;
            onCustomize();
          }}
        >
          <DropdownMenu.Item className="app-menu__item" onSelect={onHide}>
            {t('library.sidebar.hideSection')}
          </DropdownMenu.Item>
          <DropdownMenu.Sub>
            <DropdownMenu.SubTrigger className="app-menu__item">
              <span className="app-menu__label">{t('library.sidebar.rowsToShow')}</span>
              <span className="app-menu__shortcut">
                {rows === 'all' ? t('library.sidebar.allRows') : rows}
              </span>
            </DropdownMenu.SubTrigger>
            <DropdownMenu.Portal>
              <DropdownMenu.SubContent className="app-menu app-menu--narrow" sideOffset={4}>
                <DropdownMenu.RadioGroup
                  value={String(rows)}
                  onValueChange={(value) =>
                    onRows(value === 'all' ? 'all' : (Number(value) as Rows))
                  }
                >
                  {choices.map((choice) => (
                    <DropdownMenu.RadioItem
                      key={choice}
                      className="app-menu__item"
                      value={String(choice)}
                    >
                      <span className="app-menu__label">
                        {choice === 'all' ? t('library.sidebar.allRows') : choice}
                      </span>
                      <DropdownMenu.ItemIndicator className="app-menu__check">
                        ✓
                      </DropdownMenu.ItemIndicator>
                    </DropdownMenu.RadioItem>
                  ))}
                </DropdownMenu.RadioGroup>
              </DropdownMenu.SubContent>
            </DropdownMenu.Portal>
          </DropdownMenu.Sub>
          <DropdownMenu.Separator className="app-menu__separator" />
          <DropdownMenu.Item
            className="app-menu__item"
            onSelect={() => {
              customizing.current = true;
            }}
          >
            {t('library.sidebar.customize')}
          </DropdownMenu.Item>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
