import { DropdownMenu } from 'radix-ui';
import { useTranslation } from 'react-i18next';
import { ROW_CHOICES, type Rows, type SidebarSection } from '../prefs/sidebarConfig';
import { OptionsMenu } from './OptionsMenu';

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
  return (
    <OptionsMenu
      className="sidebar-section__action"
      label={t('library.sidebar.sectionOptions', { section: title })}
    >
      {(later) => (
        <>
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
          <DropdownMenu.Item className="app-menu__item" onSelect={() => later(onCustomize)}>
            {t('library.sidebar.customize')}
          </DropdownMenu.Item>
        </>
      )}
    </OptionsMenu>
  );
}
